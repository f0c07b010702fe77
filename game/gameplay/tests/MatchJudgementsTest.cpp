/*
 * Replays short strings of grades, each through a fresh MatchJudgements, and checks the totals it
 * ends with.
 */
#include "game/gameplay/MatchJudgements.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace game::testing {
namespace {

// Judgement runs written as P (perfect), G (good), M (miss), each hit 10 ms late for P and
// 30 ms early for G.
TEST(MatchJudgements, CountsCombosAccuracyAndTheMeanOffset) {
    // A good earns half a perfect and a miss nothing, so PPMPG expects (3 + 0.5) / 5 = 70 %.
    // Misses stay out of the mean offset: GGGM expects -30, and a run without hits expects 0.
    struct Case {
        std::string_view run;
        int combo, maxCombo;
        double accuracy, meanOffsetMs;
    } cases[] = {
        {"", 0, 0, 0.0, 0.0},
        {"PPP", 3, 3, 100.0, 10.0},
        {"PPMPG", 2, 2, 70.0, (10 + 10 + 10 - 30) / 4.0},
        {"GGGM", 0, 3, 37.5, -30.0},
        {"MMMM", 0, 0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        MatchJudgements j;
        std::int64_t frame = 0;
        for (char grade : c.run) {
            if (grade == 'M') {
                j.Miss(++frame);
            } else {
                j.Hit(grade == 'P', grade == 'P' ? 10.0 : -30.0, ++frame);
            }
        }
        EXPECT_EQ(j.combo, c.combo) << c.run;
        EXPECT_EQ(j.maxCombo, c.maxCombo) << c.run;
        EXPECT_DOUBLE_EQ(j.AccuracyPercent(), c.accuracy) << c.run;
        EXPECT_DOUBLE_EQ(j.MeanOffsetMs(), c.meanOffsetMs) << c.run;
        EXPECT_EQ(j.Judged(), static_cast<int>(c.run.size())) << c.run;
        // Frames are numbered from 1, so -1 can only mean that nothing has been judged yet.
        EXPECT_EQ(j.judgedFrame, c.run.empty() ? -1 : frame) << c.run;
    }
}

} // namespace
} // namespace game::testing
