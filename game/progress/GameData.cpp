/*
 * Looks up entries of the player's record, giving 0 or null for missing ones, except that
 * GetCharData adds and saves a new entry.
 */
#include "game/progress/GameData.h"

#include "game/progress/Database.h"

#include <algorithm>

namespace game {

int GameData::GetCharSelectIndex(Vexa_Character character) const {
    const CharacterData* entry = CharDatas.Find(character);
    return entry ? entry->CurrentSelect : 0;
}

CharacterData& GameData::GetCharData(Vexa_Character character) {
    if (CharacterData* entry = CharDatas.Find(character)) {
        return *entry;
    }
    CharDatas.Add(character, CharacterData{});
    // Saves the record held by GameManager, not `this`.
    Database::SaveData();
    return *CharDatas.Find(character);
}

QuestData* GameData::GetQuestData(Vexa_DailyQuest id) {
    // Searches from the back, so the latest of several entries with one ID wins.
    auto it =
        std::find_if(QuestDatas.rbegin(), QuestDatas.rend(), [id](const QuestData& q) { return q.ID == id; });
    return it == QuestDatas.rend() ? nullptr : &*it;
}

const QuestData* GameData::GetQuestData(Vexa_DailyQuest id) const {
    return const_cast<GameData*>(this)->GetQuestData(id);
}

int GameData::GetGunAdsWatched(Vexa_Gun id) const {
    const int* watched = GunAds.Find(id);
    return watched ? *watched : 0;
}

} // namespace game
