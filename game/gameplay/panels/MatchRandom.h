#pragma once

#include <random>

namespace game {

/// The random source of the match panels (random stage characters, the endless next song):
/// one engine per process with a fixed seed, so a headless run repeats itself exactly.
inline std::mt19937& MatchRandom() {
    static std::mt19937 engine(0x1a9ef17e);
    return engine;
}

/// A whole number in [lo, hi) from MatchRandom(); `lo` when the range is empty.
inline int MatchRandomRange(int lo, int hi) {
    if (hi <= lo + 1) {
        return lo;
    }
    return std::uniform_int_distribution<int>(lo, hi - 1)(MatchRandom());
}

} // namespace game
