#pragma once

#include <vector>

namespace game {

/// The counters of one match on the match screen: score, hit counter, perfect counter, hearts
/// and the endless goals. Plain state with the scoring rules; the screen shows what it says.
struct MatchTally {
    /// Points of the grades a note reports.
    static constexpr int PerfectPoints = 500;
    static constexpr int GoodPoints = 250;
    static constexpr int MissPoints = -3000;

    /// The score, never below 0.
    int score = 0;
    /// The score before the last change.
    int scoreOld = 0;
    /// Player notes handled (hit or missed) plus notes that move the player's character.
    int move = 0;
    /// Hearts left (default 3).
    int heart = 3;
    /// The maximum of the hit counter (default 1).
    int maxMove = 1;
    /// The match is lost.
    bool isLose = false;
    /// Number of 500-point hits.
    int perfectCount = 0;
    /// Index of the next endless goal.
    int nextEndlessGoalIndex = 0;
    /// Endless goals as hit-counter values; replaced by SetMaxScore in endless mode.
    std::vector<int> endlessGoal{25000, 150000, 500000, 10000000};

    /// Sets the maximum; in endless mode the goals become a third, two thirds and all of it.
    void SetMaxScore(int max, bool endless);
    /// A new play: score, counters and goal index back to 0.
    void Reset();
    /// A fresh set of hearts; clears the loss.
    void Refill(int hearts);
    /// Counts a hit. In endless mode, true when this hit passes the next goal (the last goal
    /// only ends the list: reaching it changes nothing).
    bool AddMove(bool endless);
    /// The grade popup for `points`: 2 perfect, 1 good, 0 miss, -1 none (a hold tick).
    static int GradeOf(int points);
    /// Adds `points` (counting a perfect); a negative amount in the tutorial changes nothing.
    /// False when the score was left alone.
    bool AddScore(int points, bool tutorial);
    /// Takes a heart. True only for the loss of the last one (once per play, until Refill).
    bool LoseHeart();
    /// Perfect hits over the maximum, 0..1.
    float PerfectRatio() const;
    /// The hit counter over the maximum (the progress bar's fill).
    float Progress() const;
};

} // namespace game
