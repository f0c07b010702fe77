#pragma once

#include <limits>

namespace game {

/// The bounds every value of the player's record keeps, in play and when a save is read back.
struct SaveLimits {
    /// Lives a player starts with; the game only ever adds to them.
    static constexpr int StartLifeCount = 3;
    /// The most lives the game grants: past it a life slot of the wheel or the daily reward pays
    /// nothing more and the lives popup sells none (its price keeps well inside an int).
    static constexpr int MaxLifeCount = 9999;
    /// Perfect ranks: 0 none yet, else 1 to 6.
    static constexpr int MaxPerfectRank = 6;
    /// The looks a character can wear: 0 basic, 1 first outfit, 2 second outfit.
    static constexpr int MaxCharSelect = 2;
    /// Days of the year, and the "no day refresh yet" mark of LastDayLogin.
    static constexpr int MaxDayOfYear = 366;
    static constexpr int NoDayYet = -1;
};

/// `value + delta` held to the range of int instead of wrapping: gold, scores and counters stop
/// at the type's limit (and at its lowest, for a negative delta).
constexpr int SaturatingAdd(int value, int delta) {
    if (delta > 0 && value > std::numeric_limits<int>::max() - delta) {
        return std::numeric_limits<int>::max();
    }
    if (delta < 0 && value < std::numeric_limits<int>::min() - delta) {
        return std::numeric_limits<int>::min();
    }
    return value + delta;
}

/// Lives after `added` more, never past MaxLifeCount.
constexpr int AddLives(int lifeCount, int added) {
    const int sum = SaturatingAdd(lifeCount, added);
    return sum > SaveLimits::MaxLifeCount ? SaveLimits::MaxLifeCount : sum;
}

} // namespace game
