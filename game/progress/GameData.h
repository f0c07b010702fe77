#pragma once

#include "game/core/ContentIds.h"
#include "game/core/Enums.h"
#include "game/progress/CharacterData.h"
#include "game/progress/DateTime.h"
#include "game/progress/EnumMap.h"
#include "game/progress/QuestData.h"

#include <vector>

namespace game {

/// Everything the game remembers about the player. Fields are stored in the save document under
/// their own names, in this order. Per-song lists have one entry per song of the catalogue; entry
/// i belongs to the song whose identifier is i.
struct GameData {
    /// The player's gold (default 0).
    int Gold = 0;
    /// The song is unlocked for free play.
    std::vector<bool> ListUnlockSong;
    /// Best score on EASY outside free play: week i for story runs, song i for endless runs.
    std::vector<int> ListScoreStoryEasy;
    std::vector<int> ListScoreStoryNormal;
    std::vector<int> ListScoreStoryHard;
    /// Best free-play score of song i.
    std::vector<int> ListScoreFreeEasy;
    std::vector<int> ListScoreFreeNormal;
    std::vector<int> ListScoreFreeHard;
    /// Stored, always 0.
    int EndlessScore = 0;
    /// Best perfect rank (0 none yet, else 1 to 6) outside free play, indexed like the story scores.
    std::vector<int> ListPerfectStoryEasy;
    std::vector<int> ListPerfectStoryNormal;
    std::vector<int> ListPerfectStoryHard;
    /// Best perfect rank of song i in free play.
    std::vector<int> ListPerfectFreeEasy;
    std::vector<int> ListPerfectFreeNormal;
    std::vector<int> ListPerfectFreeHard;
    /// Last free spin of the lucky wheel, on the unbiased clock (default the minimum date).
    DateTime TimeLuckyWheel;
    /// The equipped gun (default Default).
    Vexa_Gun CurrentGun = Vexa_Gun::Default;
    /// Guns obtained, in the order obtained; Default is owned without an entry.
    std::vector<Vexa_Gun> UnlockedGuns;
    /// Rewarded offers completed toward each gun unlocked that way; missing counts 0.
    EnumMap<Vexa_Gun, int> GunAds;
    /// The skin worn by BF (default BF_Default).
    Vexa_Skin CurrentBF = Vexa_Skin::BF_Default;
    /// The skin worn by GF (default GF_Default).
    Vexa_Skin CurrentGF = Vexa_Skin::GF_Default;
    /// Skins obtained, in the order obtained; GF_Default and BF_Default are owned without entries.
    std::vector<Vexa_Skin> UnlockedSkins;
    /// Hearts every match starts with, before the gun's bonus (default 3).
    int LifeCount = 3;
    /// Daily rewards claimed so far, over all weeks (default 0).
    int DailyRewardCount = 0;
    /// Last daily reward claim, on the unbiased clock (default the minimum date).
    DateTime TimeClaimDailyReward;
    /// Music volume 0..1 (default 1).
    float Music = 1.0f;
    /// Sound-effect volume 0..1 (default 1).
    float Sound = 1.0f;
    /// Haptic feedback on (default true).
    bool Haptic = true;
    /// The gun is drawn during matches (default true).
    bool ShowGun = true;
    /// Won matches (default 0).
    int PlayCount = 0;
    /// The rating popup has been shown (default false).
    bool IsShowRate = false;
    /// Notification permission has been requested once (default false).
    bool RequestedPN = false;
    /// Local notifications are enabled (default false).
    bool EnablePN = false;
    /// Per notification kind, the scheduler's identifier of its pending notification.
    EnumMap<PushNotificationType, int> AndroidPNIndexes;
    /// Stored, always 0.
    int ImpressionInter = 0;
    int ImpressionReward = 0;
    int ImpressionBanner = 0;
    /// The engagement analytics event has been sent (default false).
    bool TrackedLevelEngagePassed = false;
    /// Stored, always false.
    bool TrackedImpdauInter = false;
    bool TrackedImpdauReward = false;
    bool TrackedImpdauBanner = false;
    /// Today's daily quests, one per quest record.
    std::vector<QuestData> QuestDatas;
    /// Dating progress per character, created on first access.
    EnumMap<Vexa_Character, CharacterData> CharDatas;
    /// Day of the year (1 to 366, device clock) of the last day refresh; -1 before the first (default -1).
    int LastDayLogin = -1;

    /// The character's worn look, or 0 when it has no entry (none is created).
    int GetCharSelectIndex(Vexa_Character character) const;
    /// The character's entry; a new one (all 0) is added and the record saved when there is none.
    /// The reference stays valid until another character's entry is added.
    CharacterData& GetCharData(Vexa_Character character);
    /// The last entry of QuestDatas for `id`, or null.
    QuestData* GetQuestData(Vexa_DailyQuest id);
    const QuestData* GetQuestData(Vexa_DailyQuest id) const;
    /// Rewarded offers completed toward `id`, 0 without an entry.
    int GetGunAdsWatched(Vexa_Gun id) const;

    bool operator==(const GameData&) const = default;
};

} // namespace game
