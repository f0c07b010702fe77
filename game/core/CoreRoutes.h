#pragma once

#include "game/core/Routes.h"

#include <functional>

namespace game {

/// Where the foundation reaches the player's settings, which the save record above it holds.
/// Filled when the game is wired (app/GameHooks.cpp).
struct CoreRoutes : Routes<CoreRoutes> {
    /// Whether the player has haptics on (GameData.Haptic), asked at every ZelVibrate call; while
    /// empty, haptics are on.
    std::function<bool()> hapticsEnabled;
};

} // namespace game
