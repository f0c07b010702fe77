#pragma once

#include "game/core/GameRandom.h"

#include <random>

namespace game {

/// The random source of the match panels (random stage characters, the endless next song): its
/// stream of GameRandom (entropy in a normal run, repeatable in a headless one).
inline std::mt19937& MatchRandom() {
    return GameRandom::Engine(GameRandom::Stream::Match);
}

/// A whole number in [lo, hi) from MatchRandom(); `lo` when the range is empty.
inline int MatchRandomRange(int lo, int hi) {
    if (hi <= lo + 1) {
        return lo;
    }
    return std::uniform_int_distribution<int>(lo, hi - 1)(MatchRandom());
}

} // namespace game
