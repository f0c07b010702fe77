#pragma once

#include "engine/base/Math.h"

#include <string_view>

#ifndef GAME_ZELDEBUG
/// 1 lets ZelDebug write to the engine log; the shipped game builds with 0 (CMake LANEFIRE_ZELDEBUG).
#define GAME_ZELDEBUG 0
#endif

namespace game {

/// Debug logging for game code. Writes nothing in the shipped configuration; with GAME_ZELDEBUG
/// set it writes to the engine log.
class ZelDebug {
public:
    /// Whether lines are written in this build.
    static constexpr bool Enabled = GAME_ZELDEBUG != 0;

    /// An information line.
    static void Log(std::string_view message);
    /// An information line marked up in `color` ("<color=#RRGGBB>message</color>").
    static void Log(std::string_view message, engine::Color color);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
};

} // namespace game
