// The calibration beat: when its clicks come and how taps along with them become an offset.

#include "game/screens/meta/calibration/CalibrationRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace game {
namespace {

// Plays a whole run a frame at a time (60 Hz, the clicks exactly on their frames) with the taps
// given as offsets (seconds) from the counted beats; NaN leaves a beat untapped.
CalibrationRun Play(const std::vector<double>& countedTaps, const std::vector<double>& leadInTaps = {}) {
    CalibrationRun run;
    std::vector<double> taps;
    for (std::size_t i = 0; i < leadInTaps.size(); ++i) {
        taps.push_back(CalibrationRun::TickDue(static_cast<int>(i)) + leadInTaps[i]);
    }
    for (std::size_t i = 0; i < countedTaps.size(); ++i) {
        if (countedTaps[i] == countedTaps[i]) {
            taps.push_back(CalibrationRun::TickDue(CalibrationRun::LeadIn + static_cast<int>(i)) +
                           countedTaps[i]);
        }
    }
    std::size_t next = 0;
    std::sort(taps.begin(), taps.end());
    for (int frame = 0; !run.Over(frame / 60.0); ++frame) {
        const double now = frame / 60.0;
        if (std::optional<int> tick = run.DueTick(now)) {
            run.Played(*tick, now);
        }
        while (next < taps.size() && taps[next] <= now + 1e-9) {
            run.Tapped(taps[next++]);
        }
    }
    return run;
}

TEST(CalibrationRun, TwelveClicksAPeriodApartAndTheRunEndsHalfAPeriodAfterTheLast) {
    const CalibrationRun run = Play({});
    EXPECT_EQ(run.TicksPlayed(), 12);
    EXPECT_GE(CalibrationRun::Counted, 8);
    EXPECT_DOUBLE_EQ(CalibrationRun::TickDue(0), 0.6);
    EXPECT_DOUBLE_EQ(CalibrationRun::EndsAt(), 12 * 0.6 + 0.3);
}

TEST(CalibrationRun, TheMedianOfTheCountedTapsIsTheOffset) {
    const double nan = std::nan("");
    struct Case {
        const char* what;
        std::vector<double> counted, leadIn;
        std::optional<int> median;
    };
    const std::vector<Case> cases = {
        {"steady 50 ms late", {0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05}, {}, 50},
        {"early taps", {-0.03, -0.02, -0.04, -0.03, -0.03, -0.02, -0.03, -0.05}, {}, -30},
        {"one wild tap does not move the median", {0.02, 0.02, 0.02, 0.29, 0.02, 0.02, 0.02, 0.02}, {}, 20},
        {"even count: the mean of the middle two", {0.01, 0.03, nan, nan, nan, nan, 0.05, 0.07}, {}, 40},
        {"lead-in taps are not counted",
         {0.01, 0.01, 0.01, 0.01, nan, nan, nan, nan},
         {0.2, 0.2, 0.2, 0.2},
         10},
        {"three taps are too few", {0.05, 0.05, 0.05, nan, nan, nan, nan, nan}, {}, std::nullopt},
        {"no taps", {}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Play(c.counted, c.leadIn).MedianMs(), c.median);
    }
}

TEST(CalibrationRun, ATapBelongsToTheBeatWithinHalfAPeriodAndOnlyTheFirstCounts) {
    CalibrationRun run;
    for (int k = 0; k < CalibrationRun::Ticks; ++k) {
        run.Played(k, CalibrationRun::TickDue(k) + 0.01); // each click mixed 10 ms after it was due
    }
    const double beat4 = CalibrationRun::TickDue(4) + 0.01;
    run.Tapped(beat4 + 0.02);                            // beat 4, 20 ms after its click
    run.Tapped(beat4 + 0.10);                            // a second tap on beat 4: ignored
    run.Tapped(CalibrationRun::TickDue(6) + 0.01 - 0.1); // beat 6, 100 ms early
    EXPECT_EQ(run.Offsets().size(), 2u);
    EXPECT_NEAR(run.Offsets()[0], 0.02, 1e-9);
    EXPECT_NEAR(run.Offsets()[1], -0.1, 1e-9);
    run.Played(3, 99); // out of order: ignored
    EXPECT_EQ(run.TicksPlayed(), CalibrationRun::Ticks);
}

} // namespace
} // namespace game
