/*
 * Holds the authored record lists and finds records in them by identifier. The constructor only
 * stores the lists; Awake then fills one map per list, and the getters ask the map first and scan
 * the list when it has no entry. Indexing can stop early at a duplicate, which the scan makes up
 * for. The listing methods read the lists directly, so they keep authoring order and do not depend
 * on the maps.
 */
#include "game/content/ConfigManager.h"

#include "engine/base/Log.h"

#include <string>

namespace game {
namespace {

// Adds the list to the map in order. A second record under one identifier breaks the content
// contract: it is reported and indexing stops there, as a failed add would stop it.
template <class Id, class T>
bool Index(std::map<Id, std::shared_ptr<const T>>& map, const RecordList<T>& list, const char* listName) {
    map.clear();
    for (const auto& record : list) {
        // emplace leaves an existing entry alone, so the first of two duplicates stays in the map,
        // and records after the second are not indexed.
        if (!map.emplace(record->ID, record).second) {
            engine::Log::Error(std::string("[ConfigManager] ") + listName + ": duplicate identifier " +
                               std::string(ToString(record->ID)) + "; indexing stopped");
            return false;
        }
    }
    return true;
}

template <class Id, class T>
const T* Lookup(const std::map<Id, std::shared_ptr<const T>>& map, const RecordList<T>& list, Id id) {
    if (auto it = map.find(id); it != map.end()) {
        return it->second.get();
    }
    // Runs backwards, so the last duplicate wins here, unlike in the map. For a list A, B, A, C
    // indexing stops at the second A: a lookup of A gives the first record, and C is found only by
    // this scan.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if ((*it)->ID == id) {
            return it->get();
        }
    }
    return nullptr;
}

} // namespace

ConfigManager::ConfigManager(ContentCatalogue lists)
    : Characters(std::move(lists.Characters)), Songs(std::move(lists.Songs)), Weeks(std::move(lists.Weeks)),
      Guns(std::move(lists.Guns)), Skins(std::move(lists.Skins)), Quests(std::move(lists.Quests)) {}

void ConfigManager::Awake() {
    Singleton<ConfigManager>::Awake();
    // Short-circuits: the lists after a failing one are left unindexed.
    (void)(Index(DicCharacter, Characters, "Characters") && Index(DicSong, Songs, "Songs") &&
           Index(DicWeek, Weeks, "Weeks") && Index(DicGun, Guns, "Guns") && Index(DicSkin, Skins, "Skins") &&
           Index(DicQuest, Quests, "Quests"));
}

const CharacterConfig* ConfigManager::GetCharacter(Vexa_Character id) const {
    return Lookup(DicCharacter, Characters, id);
}

const SongConfig* ConfigManager::GetSong(Vexa_Song id) const {
    return Lookup(DicSong, Songs, id);
}

const WeekConfig* ConfigManager::GetWeek(Vexa_Week id) const {
    return Lookup(DicWeek, Weeks, id);
}

const GunConfig* ConfigManager::GetGun(Vexa_Gun id) const {
    return Lookup(DicGun, Guns, id);
}

const SkinConfig* ConfigManager::GetSkin(Vexa_Skin id) const {
    return Lookup(DicSkin, Skins, id);
}

const QuestConfig* ConfigManager::GetQuest(Vexa_DailyQuest id) const {
    return Lookup(DicQuest, Quests, id);
}

const RecordList<CharacterConfig>& ConfigManager::ListDateCharacter() {
    // The optional separates "not built" from "built but empty", so an empty result is not rebuilt
    // either. Later changes to Characters do not show in the cached list.
    if (!listDateChar) {
        listDateChar.emplace();
        for (const auto& character : Characters) {
            if (character->CanDate && character->SkeletonData) {
                listDateChar->push_back(character);
            }
        }
    }
    return *listDateChar;
}

std::vector<Vexa_Skin> ConfigManager::BuyableSkins(Vexa_SkinType type) const {
    std::vector<Vexa_Skin> ids;
    for (const auto& skin : Skins) {
        if (skin->CanBuy && skin->Type == type) {
            ids.push_back(skin->ID);
        }
    }
    return ids;
}

std::vector<Vexa_Skin> ConfigManager::GetListBFSkins() const {
    return BuyableSkins(Vexa_SkinType::BF);
}

std::vector<Vexa_Skin> ConfigManager::GetListGFSkins() const {
    return BuyableSkins(Vexa_SkinType::GF);
}

} // namespace game
