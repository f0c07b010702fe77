#pragma once

#include "game/core/Routes.h"

#include <functional>

namespace game {

/// Where one screen reaches another that is wired up beside it at start rather than called
/// directly (so each screen can be built and tested alone). Each entry is empty until whoever
/// wires the screens fills it; callers check and fall back as said. Tests reset the set with
/// `ScreenRoutes::Current() = {}`.
struct ScreenRoutes : Routes<ScreenRoutes> {
    /// DateScreen::Show(nullptr): the shop's dating entry opens the dating screen with no
    /// character chosen. While empty that entry says "Coming soon".
    std::function<void()> openDating;
};

} // namespace game
