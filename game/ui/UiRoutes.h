#pragma once

#include "game/core/Routes.h"

#include <functional>

namespace game {

/// Where the GUI manager reaches what is built on top of it: the main screen (the menus) and the
/// scene loader (start-up). Each entry is empty until its owner fills it at start; the manager
/// checks before it calls. Tests reset the set with `UiRoutes::Current() = {}`.
struct UiRoutes : Routes<UiRoutes> {
    /// MainScreen::Show(); set by the menus. While empty the main screen's panel gets the base
    /// appearance only.
    std::function<void()> showMainScreen;
    /// Loads the splash scene (the scene loader); set at start-up. Used by ReloadScene.
    std::function<void()> loadSplashScene;
};

} // namespace game
