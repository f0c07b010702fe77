#pragma once

#include <cstdint>

namespace engine {

/// Which clock a tween counts.
enum class TimeMode : std::uint8_t {
    Game,     ///< scaled game time: stands still while the time scale is 0
    Unscaled, ///< real time, unaffected by the time scale
};

/// How a looping tween starts its next cycle.
enum class LoopType : std::uint8_t {
    Restart, ///< jumps back to the start value
    Yoyo,    ///< runs back from the end to the start, then forward again
};

} // namespace engine
