#pragma once

#include "engine/time/Routine.h"

namespace game {

/// The process-wide cache of fixed waits, so that repeated waits of one length allocate nothing.
/// Main thread only.
class Yielders {
public:
    /// The wait for `seconds` of game time rounded to hundredths (half to even): 0.499 and 0.5
    /// share one wait of 0.5 s. The reference stays valid for the whole process.
    static const engine::WaitForSeconds& Get(float seconds);
    /// The key `seconds` is cached under: rounded to two decimals as a double, narrowed to float.
    static float Key(float seconds);
    /// Number of distinct waits cached so far.
    static std::size_t Count();
};

} // namespace game
