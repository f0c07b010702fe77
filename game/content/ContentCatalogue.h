#pragma once

#include "game/content/CharacterConfig.h"
#include "game/content/GunConfig.h"
#include "game/content/QuestConfig.h"
#include "game/content/SkinConfig.h"
#include "game/content/SongConfig.h"
#include "game/content/WeekConfig.h"

#include <memory>
#include <vector>

namespace game {

/// An authored list of records. Records are shared and immutable, so a record keeps its identity
/// (the same object) wherever it is referenced.
template <class T> using RecordList = std::vector<std::shared_ptr<const T>>;

/// The six authored lists of the catalogue, in authoring order: what the catalogue loader returns
/// and the ConfigManager is created with.
struct ContentCatalogue {
    RecordList<CharacterConfig> Characters;
    RecordList<SongConfig> Songs;
    RecordList<WeekConfig> Weeks;
    RecordList<GunConfig> Guns;
    RecordList<SkinConfig> Skins;
    RecordList<QuestConfig> Quests;
};

} // namespace game
