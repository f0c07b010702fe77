/*
 * Holds the scoring rules of a match as plain counters, with no drawing or sound. A caller feeds
 * in moves, points and lost hearts, and the return values say when something has to be shown.
 */
#include "game/gameplay/panels/MatchTally.h"

#include <algorithm>

namespace game {

void MatchTally::SetMaxScore(int max, bool endless) {
    maxMove = max;
    if (endless) {
        // Integer division rounds down: a maximum of 100 gives goals of 33, 66 and 100.
        endlessGoal = {max / 3, 2 * max / 3, max};
    }
}

// Hearts, the loss flag and the goals stay as they are; Refill restores the first two.
void MatchTally::Reset() {
    score = 0;
    scoreOld = 0;
    move = 0;
    perfectCount = 0;
    nextEndlessGoalIndex = 0;
}

void MatchTally::Refill(int hearts) {
    heart = hearts;
    isLose = false;
}

bool MatchTally::AddMove(bool endless) {
    ++move;
    if (!endless || endlessGoal.empty()) {
        return false;
    }
    const int last = static_cast<int>(endlessGoal.size()) - 1;
    // With goals 33, 66 and 100, the 33rd move returns true, the 100th does not.
    if (nextEndlessGoalIndex < last && move >= endlessGoal[nextEndlessGoalIndex]) {
        ++nextEndlessGoalIndex;
        return true;
    }
    return false;
}

int MatchTally::GradeOf(int points) {
    switch (points) {
    case PerfectPoints:
        return 2;
    case GoodPoints:
        return 1;
    case MissPoints:
        return 0;
    default:
        return -1;
    }
}

bool MatchTally::AddScore(int points, bool tutorial) {
    if (points == PerfectPoints) {
        ++perfectCount;
    }
    if (points < 0 && tutorial) {
        return false;
    }
    scoreOld = score;
    // A miss at 1000 points gives 0, not -2000.
    score = std::max(0, score + points);
    return true;
}

bool MatchTally::LoseHeart() {
    --heart;
    // The flag stops a further loss from being reported again while heart drops below zero.
    if (heart <= 0 && !isLose) {
        isLose = true;
        return true;
    }
    return false;
}

float MatchTally::PerfectRatio() const {
    return maxMove != 0 ? static_cast<float>(perfectCount) / static_cast<float>(maxMove) : 0.0f;
}

float MatchTally::Progress() const {
    return maxMove != 0 ? static_cast<float>(move) / static_cast<float>(maxMove) : 0.0f;
}

} // namespace game
