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
/// their own names, in this order (SaveMembers). Per-song lists have one entry per song of the catalogue;
/// entry i belongs to the song whose identifier is i.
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

    /// The save document's members, in document order: calls `visit(name, record.member...)` for
    /// each, with that member of every record given (the writer passes the record and a fresh one,
    /// whose value stands in for one that cannot be written). Reading and writing both walk this
    /// list, so a member is added to the document here and only here.
    template <class Visit, class... Records> static void SaveMembers(Visit&& visit, Records&... r) {
        visit("Gold", r.Gold...);
        visit("ListUnlockSong", r.ListUnlockSong...);
        visit("ListScoreStoryEasy", r.ListScoreStoryEasy...);
        visit("ListScoreStoryNormal", r.ListScoreStoryNormal...);
        visit("ListScoreStoryHard", r.ListScoreStoryHard...);
        visit("ListScoreFreeEasy", r.ListScoreFreeEasy...);
        visit("ListScoreFreeNormal", r.ListScoreFreeNormal...);
        visit("ListScoreFreeHard", r.ListScoreFreeHard...);
        visit("EndlessScore", r.EndlessScore...);
        visit("ListPerfectStoryEasy", r.ListPerfectStoryEasy...);
        visit("ListPerfectStoryNormal", r.ListPerfectStoryNormal...);
        visit("ListPerfectStoryHard", r.ListPerfectStoryHard...);
        visit("ListPerfectFreeEasy", r.ListPerfectFreeEasy...);
        visit("ListPerfectFreeNormal", r.ListPerfectFreeNormal...);
        visit("ListPerfectFreeHard", r.ListPerfectFreeHard...);
        visit("TimeLuckyWheel", r.TimeLuckyWheel...);
        visit("CurrentGun", r.CurrentGun...);
        visit("UnlockedGuns", r.UnlockedGuns...);
        visit("GunAds", r.GunAds...);
        visit("CurrentBF", r.CurrentBF...);
        visit("CurrentGF", r.CurrentGF...);
        visit("UnlockedSkins", r.UnlockedSkins...);
        visit("LifeCount", r.LifeCount...);
        visit("DailyRewardCount", r.DailyRewardCount...);
        visit("TimeClaimDailyReward", r.TimeClaimDailyReward...);
        visit("Music", r.Music...);
        visit("Sound", r.Sound...);
        visit("Haptic", r.Haptic...);
        visit("ShowGun", r.ShowGun...);
        visit("PlayCount", r.PlayCount...);
        visit("IsShowRate", r.IsShowRate...);
        visit("RequestedPN", r.RequestedPN...);
        visit("EnablePN", r.EnablePN...);
        visit("AndroidPNIndexes", r.AndroidPNIndexes...);
        visit("ImpressionInter", r.ImpressionInter...);
        visit("ImpressionReward", r.ImpressionReward...);
        visit("ImpressionBanner", r.ImpressionBanner...);
        visit("TrackedLevelEngagePassed", r.TrackedLevelEngagePassed...);
        visit("TrackedImpdauInter", r.TrackedImpdauInter...);
        visit("TrackedImpdauReward", r.TrackedImpdauReward...);
        visit("TrackedImpdauBanner", r.TrackedImpdauBanner...);
        visit("QuestDatas", r.QuestDatas...);
        visit("CharDatas", r.CharDatas...);
        visit("LastDayLogin", r.LastDayLogin...);
    }

    bool operator==(const GameData&) const = default;
};

} // namespace game
