#pragma once

#include "game/content/ContentCatalogue.h"
#include "game/core/Singleton.h"

#include <map>
#include <optional>
#include <vector>

namespace game {

/// The content catalogue: the authored record lists and their indexes by identifier. Created with
/// its lists (`AddComponent<ConfigManager>(catalogue)`); the maps are built once, at creation.
class ConfigManager : public Singleton<ConfigManager> {
public:
    static constexpr const char* TypeName = "ConfigManager";

    /// An empty catalogue (what first access creates when no scene holds one).
    ConfigManager() = default;
    /// A catalogue holding `lists`; indexed when it is created.
    explicit ConfigManager(ContentCatalogue lists);

    std::map<Vexa_Character, std::shared_ptr<const CharacterConfig>> DicCharacter;
    std::map<Vexa_Song, std::shared_ptr<const SongConfig>> DicSong;
    std::map<Vexa_Week, std::shared_ptr<const WeekConfig>> DicWeek;
    std::map<Vexa_Gun, std::shared_ptr<const GunConfig>> DicGun;
    std::map<Vexa_Skin, std::shared_ptr<const SkinConfig>> DicSkin;
    std::map<Vexa_DailyQuest, std::shared_ptr<const QuestConfig>> DicQuest;

    /// Characters in authoring order.
    RecordList<CharacterConfig> Characters;
    /// The characters of the dating screen; none until first requested.
    std::optional<RecordList<CharacterConfig>> listDateChar;
    /// Songs in authoring order (free-play order).
    RecordList<SongConfig> Songs;
    /// Weeks in story order.
    RecordList<WeekConfig> Weeks;
    /// Guns in shop order.
    RecordList<GunConfig> Guns;
    /// Skins in shop order.
    RecordList<SkinConfig> Skins;
    /// Quests in quest-list order.
    RecordList<QuestConfig> Quests;

    /// The record with `id`: from the map, else the last match in the list, else null.
    const CharacterConfig* GetCharacter(Vexa_Character id) const;
    const SongConfig* GetSong(Vexa_Song id) const;
    const WeekConfig* GetWeek(Vexa_Week id) const;
    const GunConfig* GetGun(Vexa_Gun id) const;
    const SkinConfig* GetSkin(Vexa_Skin id) const;
    const QuestConfig* GetQuest(Vexa_DailyQuest id) const;

    /// Characters with CanDate and SkeletonData, in order; built on the first call, then the
    /// same list object every time.
    const RecordList<CharacterConfig>& ListDateCharacter();
    /// A new list of the buyable BF skins, in shop order.
    std::vector<Vexa_Skin> GetListBFSkins() const;
    /// A new list of the buyable GF skins, in shop order.
    std::vector<Vexa_Skin> GetListGFSkins() const;

protected:
    /// Registers the instance, then indexes characters, songs, weeks, guns, skins, quests.
    void Awake() override;

private:
    std::vector<Vexa_Skin> BuyableSkins(Vexa_SkinType type) const;
};

} // namespace game
