/*
 * Turns a position in the week's play order into that song's record by asking the ConfigManager
 * singleton, and gives null when no manager exists.
 */
#include "game/content/WeekConfig.h"

#include "engine/base/Assert.h"
#include "game/content/ConfigManager.h"

namespace game {

const SongConfig* WeekConfig::GetSongConfig(int index) const {
    ENGINE_ASSERT(index >= 0 && index < static_cast<int>(ListSongs.size()),
                  "week song index out of range: step through 0..ListSongs.size()-1");
    ConfigManager* catalogue = Singleton<ConfigManager>::Instance();
    return catalogue ? catalogue->GetSong(ListSongs[static_cast<std::size_t>(index)]) : nullptr;
}

} // namespace game
