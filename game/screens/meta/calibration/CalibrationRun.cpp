/*
 * Collects when ticks were played and when taps came, and works out the offsets and their median
 * only when asked.
 */
#include "game/screens/meta/calibration/CalibrationRun.h"

#include <algorithm>
#include <cmath>

namespace game {

std::optional<int> CalibrationRun::DueTick(double now) const {
    const int next = TicksPlayed();
    // The small tolerance keeps a frame time that rounds to just below the due time from delaying
    // the tick by a frame.
    if (next < Ticks && now >= TickDue(next) - 1e-9) {
        return next;
    }
    return std::nullopt;
}

void CalibrationRun::Played(int tick, double now) {
    // Taking only the next tick in order keeps played[k] the time of tick k, which Offsets relies
    // on.
    if (tick == TicksPlayed()) {
        played.push_back(now);
    }
}

std::vector<double> CalibrationRun::Offsets() const {
    std::vector<double> out;
    for (int k = LeadIn; k < Ticks; ++k) {
        // A tick not played (the run was cut short) counts from when it was due.
        const double tick = k < TicksPlayed() ? played[static_cast<std::size_t>(k)] : TickDue(k);
        for (double tap : taps) {
            if (std::abs(tap - tick) <= Period / 2) {
                out.push_back(tap - tick);
                break;
            }
        }
    }
    return out;
}

std::optional<int> CalibrationRun::MedianMs() const {
    std::vector<double> offsets = Offsets();
    if (static_cast<int>(offsets.size()) < MinTaps) {
        return std::nullopt;
    }
    std::sort(offsets.begin(), offsets.end());
    const std::size_t n = offsets.size();
    // Offsets of 10, 30, 50 and 70 ms give (30 + 50) / 2 = 40.
    const double median = n % 2 ? offsets[n / 2] : (offsets[n / 2 - 1] + offsets[n / 2]) / 2;
    return static_cast<int>(std::lround(median * 1000));
}

} // namespace game
