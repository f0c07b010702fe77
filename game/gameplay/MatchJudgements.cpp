/*
 * Tallies hits and misses into running counts, from which the accuracy is worked out on request.
 */
#include "game/gameplay/MatchJudgements.h"

#include <algorithm>

namespace game {

void MatchJudgements::Hit(bool perfect, double offsetMs, std::int64_t frame) {
    ++(perfect ? perfectCount : goodCount);
    ++combo;
    maxCombo = std::max(maxCombo, combo);
    offsetSumMs += offsetMs;
    ++offsetCount;
    judgedFrame = frame;
}

void MatchJudgements::Miss(std::int64_t frame) {
    ++missCount;
    combo = 0;
    judgedFrame = frame;
}

double MatchJudgements::AccuracyPercent() const {
    const int judged = Judged();
    // 3 perfect, 1 good and 1 miss give (300 + 50) / 5 = 70.
    return judged ? (100.0 * perfectCount + 50.0 * goodCount) / judged : 0.0;
}

} // namespace game
