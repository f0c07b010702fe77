#pragma once

#include <optional>
#include <vector>

namespace game {

/// One run of the calibration beat: a few counts to get into it, then counts the player taps
/// along with. Times are seconds since the run started; the owner tells it when each tick was
/// actually played and when each tap was seen, and reads the result once it is over.
class CalibrationRun {
public:
    static constexpr double Period = 0.6; ///< 100 beats a minute (36 frames at 60 Hz)
    static constexpr int LeadIn = 4;      ///< counts before the ones that are tapped
    static constexpr int Counted = 8;     ///< counts the player taps along with
    static constexpr int Ticks = LeadIn + Counted;
    static constexpr int MinTaps = 4; ///< counted beats that must have a tap for a result

    /// When tick `k` (0-based) is due: one period after the start, then one a period.
    static double TickDue(int k) { return (k + 1) * Period; }
    /// The run is over half a period after its last tick.
    static double EndsAt() { return TickDue(Ticks - 1) + Period / 2; }

    /// The index of the next tick to play at `now`, if it is due; the caller plays it and calls Played.
    std::optional<int> DueTick(double now) const;
    void Played(int tick, double now);
    void Tapped(double now) { taps.push_back(now); }
    bool Over(double now) const { return now >= EndsAt(); }

    /// Each counted beat's tap offset (seconds, tap minus the tick as played; the first tap within
    /// half a period of a beat), in beat order; beats without a tap are left out.
    std::vector<double> Offsets() const;
    /// The median of Offsets() in whole milliseconds, or nothing with fewer than MinTaps taps.
    std::optional<int> MedianMs() const;

    int TicksPlayed() const { return static_cast<int>(played.size()); }

private:
    std::vector<double> played; // tick k played at played[k]
    std::vector<double> taps;
};

} // namespace game
