/*
 * Checks the result lines as exact text, from an empty set of judgements up to a mixed one.
 */
#include "game/gameplay/panels/MatchResults.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

TEST(MatchResults, LinesReadTheJudgements) {
    MatchJudgements j;
    EXPECT_EQ(MatchResults::CountsLine(j), "Perfect 0 · Good 0 · Miss 0");
    EXPECT_EQ(MatchResults::ComboLine(j), "Best combo 0 · Accuracy 0.0%");
    EXPECT_EQ(MatchResults::TimingLine(j), "Timing: no hits");
    j.Hit(true, -12.4, 1);
    j.Hit(false, -20.0, 2);
    j.Miss(3);
    EXPECT_EQ(MatchResults::CountsLine(j), "Perfect 1 · Good 1 · Miss 1");
    // A good hit weighs half: (1 + 0.5 + 0) / 3 is 50.0%.
    EXPECT_EQ(MatchResults::ComboLine(j), "Best combo 2 · Accuracy 50.0%");
    // The mean of -12.4 and -20.0 is -16.2, shown without its sign.
    EXPECT_EQ(MatchResults::TimingLine(j), "Timing: 16 ms early");
    struct {
        double offset;
        const char* line;
    } timings[] = {{0.4, "Timing: on the beat"}, {-0.4, "Timing: on the beat"}, {7.6, "Timing: 8 ms late"}};
    // Offsets that round to 0 ms count as on the beat, whatever their sign.
    for (const auto& t : timings) {
        MatchJudgements one;
        one.Hit(true, t.offset, 1);
        EXPECT_EQ(MatchResults::TimingLine(one), t.line) << t.offset;
    }
}

} // namespace
} // namespace game::testing
