#pragma once

#include <cstdint>

namespace game {

/// How the player's notes of a match were judged: the counts of each grade, the combo and the
/// timing of the hits. The notes count into it as they are judged; the match screen clears it
/// with its counters at the start of a play (a continue or the next song of a week keeps it).
struct MatchJudgements {
    /// A combo is shown from this many hits in a row.
    static constexpr int ComboShownFrom = 10;

    int perfectCount = 0;
    int goodCount = 0;
    int missCount = 0;
    /// Hits in a row since the last miss, and the most of them this match.
    int combo = 0;
    int maxCombo = 0;
    /// Sum and number of the hits' offsets from their beat, ms (negative: early).
    double offsetSumMs = 0;
    int offsetCount = 0;
    /// Frame of the last judgement (-1: none yet).
    std::int64_t judgedFrame = -1;

    /// A hit, perfect or good, `offsetMs` from its beat (negative: early).
    void Hit(bool perfect, double offsetMs, std::int64_t frame);
    /// A player note fell past the target: the combo breaks.
    void Miss(std::int64_t frame);
    void Reset() { *this = MatchJudgements{}; }

    /// Notes judged so far.
    int Judged() const { return perfectCount + goodCount + missCount; }
    /// Perfect counts 100 %, good 50 %, a miss 0; 0 with nothing judged. Percent, 0..100.
    double AccuracyPercent() const;
    /// Mean offset of the hits, ms (negative: early on average); 0 without hits.
    double MeanOffsetMs() const { return offsetCount ? offsetSumMs / offsetCount : 0.0; }

    /// The match's judgements (one match runs at a time).
    static MatchJudgements& Current() {
        static MatchJudgements judgements;
        return judgements;
    }
};

} // namespace game
