#pragma once

#include "game/core/ContentIds.h"
#include "game/core/PanelIds.h"
#include "game/core/Routes.h"

#include <functional>

namespace game {

/// Where the match panels go when a match is left: the menu screens and the popups of other
/// parts of the game, which are built on top of the match and so cannot be reached directly.
/// Each entry starts with a default that opens the panel through the GUI manager's plain
/// appearance; the part that owns a panel replaces its entry with its own Show(...) at start.
/// Tests reset the set with `MenuRoutes::Current() = {}`.
struct MenuRoutes : Routes<MenuRoutes> {
    /// MainScreen::Show().
    std::function<void()> showMainScreen = [] { OpenPanel(UI_PANEL::MainScreen); };
    /// FreePlayScreen::Show(isHot).
    std::function<void(bool isHot)> showFreePlay = [](bool) { OpenPanel(UI_PANEL::FreePlayScreen); };
    /// PlayModeScreen::Show().
    std::function<void()> showPlayMode = [] { OpenPanel(UI_PANEL::PlayModeScreen); };
    /// StoryModeScreen::Show(). Until the story screen exists a story run returns to the main
    /// screen, the place a player started it from.
    std::function<void()> showStoryMode = [] { Current().showMainScreen(); };
    /// PopupRate::Show(): the rating popup after the first win. Empty until it exists; while empty
    /// the first win is not marked as having shown it, so it still opens once it is built.
    std::function<void()> showRate;
    /// PopupDate::Show(character, stage): the dating unlock after a NORMAL or HARD win. Empty
    /// until it exists.
    std::function<void(Vexa_Character character, int stage)> showDate;

    /// Opens `id` through the GUI manager with the panel base's appearance.
    static void OpenPanel(UI_PANEL id);
    /// The menu a match of the current mode returns to: free play, story or play mode screen.
    static void ShowMenuOfMode();
};

} // namespace game
