/*
 * Builds the three result lines from the match's judgement counters. Fill takes the current
 * counters once and passes them to each line's builder, so the texts agree with one another.
 */
#include "game/gameplay/panels/MatchResults.h"

#include "engine/ui/Text.h"

#include <cmath>
#include <cstdio>

namespace game::MatchResults {

std::string CountsLine(const MatchJudgements& j) {
    return "Perfect " + std::to_string(j.perfectCount) + " · Good " + std::to_string(j.goodCount) +
           " · Miss " + std::to_string(j.missCount);
}

std::string ComboLine(const MatchJudgements& j) {
    char accuracy[16];
    std::snprintf(accuracy, sizeof accuracy, "%.1f%%", j.AccuracyPercent());
    return "Best combo " + std::to_string(j.maxCombo) + " · Accuracy " + accuracy;
}

std::string TimingLine(const MatchJudgements& j) {
    // Without hits there is no mean to report, so this case is settled first.
    if (j.offsetCount == 0) {
        return "Timing: no hits";
    }
    // Rounding comes before the zero test: a mean of 0.4 ms reads as on the beat, and -11.6 ms as
    // "12 ms early".
    const long ms = std::lround(j.MeanOffsetMs());
    if (ms == 0) {
        return "Timing: on the beat";
    }
    return "Timing: " + std::to_string(std::labs(ms)) + (ms < 0 ? " ms early" : " ms late");
}

void Fill(engine::Text* counts, engine::Text* combo, engine::Text* timing) {
    const MatchJudgements& j = MatchJudgements::Current();
    if (counts) {
        counts->SetText(CountsLine(j));
    }
    if (combo) {
        combo->SetText(ComboLine(j));
    }
    if (timing) {
        timing->SetText(TimingLine(j));
    }
}

} // namespace game::MatchResults
