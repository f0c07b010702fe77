#pragma once

#include "game/progress/GameData.h"

#include <optional>
#include <string>
#include <string_view>

namespace game {

/// The player's record in the engine's preference store (`engine::Platform::Get().Prefs()`).
class Database {
public:
    /// Preference key of the save document.
    static constexpr std::string_view Key = "GameData";
    /// Preference key of the copy of the last document that loaded cleanly at start-up.
    static constexpr std::string_view LastGoodKey = "GameData.lastgood";

    /// Writes `Singleton<GameManager>::Instance()->Data` under "GameData", atomically and durably.
    /// False (and logged) when the manager has no record yet or the store refused the write.
    static bool SaveData();
    /// Writes `data` under "GameData" the same way.
    static bool SaveData(const GameData& data);

    /// The stored record; none when there is no document. Once per run, at start-up. A document
    /// that cannot be read is kept aside as "GameData.damaged-<UTC time>" and the last good copy is
    /// used (and stored again as "GameData") when there is one, else none; either way one log line
    /// tells what happened. A document that loads cleanly becomes the new last good copy.
    static std::optional<GameData> LoadData();

    /// "Progress can't be saved: <why>" the first time it is asked for while the preference store
    /// cannot write (a data folder without write permission, a full disk); none otherwise and ever
    /// after in this run, so the player is told once per start and the game goes on.
    static std::optional<std::string> TakeUnsavedNotice();
};

} // namespace game
