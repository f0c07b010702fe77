#pragma once

#include "engine/skeleton/SkeletonData.h"
#include "game/core/ContentIds.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

struct SongConfig;

/// One story week.
struct WeekConfig {
    /// Identifier (default Week0).
    Vexa_Week ID = Vexa_Week::Week0;
    /// Title on the story screen (default empty).
    std::string Name;
    /// Character shown large on the story screen (default BF).
    Vexa_Character Cover = Vexa_Character::BF;
    /// Story screen backdrop; none (keep the current one) by default.
    std::shared_ptr<const engine::SkeletonData> Background;
    /// The week's songs in play order.
    std::vector<Vexa_Song> ListSongs;

    /// ConfigManager::GetSong(ListSongs[index]); `index` must lie within ListSongs.
    const SongConfig* GetSongConfig(int index) const;
};

} // namespace game
