#pragma once

#include "game/core/Enums.h"

#include <string>

namespace game {

struct GameData;

/// Steps the menus share.
struct MenuActions {
    /// Enters the match chosen in the play context as every menu does: the match screen as a
    /// fresh start, OnStartPlay on the event hub, and the menu music stops.
    static void EnterMatch();
    /// True when the device reports some network; otherwise "No Internet!" for 2 s and false.
    static bool CheckNetwork();
    /// One analytics event "ClickPlayMode" with "Placement" = `placement`.
    static void LogPlayMode(const std::string& placement);
    /// Starts the menu music unless it is already playing.
    static void PlayMenuMusic();
    /// The live player record, or null before start-up has made it.
    static GameData* Record();
};

} // namespace game
