/*
 * Keeps the player's record in step with the catalogue and the calendar. Start loads or creates
 * the record and fits its lists, then deals with notifications, turns the quest day, counts the
 * login and starts scene loading. The quest, day and reminder operations check HasRecord first,
 * because Data is empty until Start fills it. ProgressQuest moves a quest from DOING to DONE,
 * ClaimQuestReward pays it and moves it to CLAIMED, and ResetQuest returns it to DOING.
 */
#include "game/progress/GameManager.h"

#include "engine/base/Log.h"
#include "engine/platform/Platform.h"
#include "game/content/ConfigManager.h"
#include "game/core/EventGlobalManager.h"
#include "game/progress/Database.h"
#include "game/progress/ProgressHooks.h"
#include "game/progress/SaveLimits.h"

#include <fmt/format.h>

namespace game {

namespace {

// The quest notice's words as the notice takes them, made with the program rather than by the
// first quest done (which may fall in a match).
const std::string questCompletedText = GameManager::QuestCompletedNotice;

constexpr const char* comebackText = "Your daily reward is ready! Comeback and feel the beat now!";
constexpr int comebackSeconds = 86400;

ConfigManager& Catalogue() {
    return *Singleton<ConfigManager>::Instance();
}

DateTime UnbiasedYesterday() {
    return DateTime::FromTimePoint(engine::Platform::Get().Unbiased().Now()).AddDays(-1);
}

// Only ever lengthens: 3 entries with a count of 5 gain two copies of `value`, while a list longer
// than the catalogue keeps its extra entries.
template <class T> bool PadTo(std::vector<T>& list, size_t count, T value) {
    if (list.size() >= count) {
        return false;
    }
    list.resize(count, value);
    return true;
}

// The pointers lead into `d` itself, so they must not outlive it.
std::vector<std::vector<int>*> PerfectLists(GameData& d) {
    return {&d.ListPerfectStoryEasy, &d.ListPerfectStoryNormal, &d.ListPerfectStoryHard,
            &d.ListPerfectFreeEasy,  &d.ListPerfectFreeNormal,  &d.ListPerfectFreeHard};
}

// Gives each of the 13 per-song lists at least `count` entries (false or 0); true when any grew.
// Each list is padded on its own, so a record whose lists disagree in length is mended too.
bool PadSongLists(GameData& d, size_t count) {
    bool grown = PadTo(d.ListUnlockSong, count, false);
    for (std::vector<int>* list : {&d.ListScoreStoryEasy, &d.ListScoreStoryNormal, &d.ListScoreStoryHard,
                                   &d.ListScoreFreeEasy, &d.ListScoreFreeNormal, &d.ListScoreFreeHard}) {
        // PadTo stands left of `||` so that it runs for every list; the other way round, the first
        // list that grew would stop the rest from being padded.
        grown = PadTo(*list, count, 0) || grown;
    }
    for (std::vector<int>* list : PerfectLists(d)) {
        grown = PadTo(*list, count, 0) || grown;
    }
    return grown;
}

} // namespace

bool GameManager::HasRecord(const char* operation) const {
    if (!Data) {
        engine::Log::Error(
            fmt::format("GameManager::{} before start-up has loaded the record; ignored", operation));
    }
    return Data.has_value();
}

void GameManager::Start() {
    const int songCount = static_cast<int>(Catalogue().Songs.size());
    Data = Database::LoadData();
    if (Data) {
        FitRecord(songCount);
    } else {
        CreateRecord(songCount);
    }

    ProgressHooks& hooks = ProgressHooks::Current();
    if (Data->RequestedPN) {
        SetupOfflinePN();
    } else {
        hooks.requestNotificationPermission();
    }
    // The day must turn before the login is counted, or the reset would put the Login quest's new
    // progress back to 0.
    RefreshNewDay();
    ProgressQuest(Vexa_DailyQuest::Login, 1, true);
    hooks.loadGameplayScene();
    hooks.startAppOpenAds();
    hooks.requestFrameRate(FrameRate);
    Invoke("UpdatePerMinute", MinuteMarkDelay, [this] { UpdatePerMinute(); });
}

void GameManager::CreateRecord(int songCount) {
    Data.emplace();
    PadSongLists(*Data, static_cast<size_t>(songCount));
    // An empty catalogue leaves the list empty, so there is no first entry to unlock.
    if (songCount > 0) {
        Data->ListUnlockSong[0] = true;
    }
    // A time one day back leaves the wheel and the daily reward open at once for a new player.
    Data->TimeLuckyWheel = UnbiasedYesterday();
    Data->TimeClaimDailyReward = Data->TimeLuckyWheel;
    Database::SaveData();
}

void GameManager::FitRecord(int songCount) {
    GameData& d = *Data;
    // Whether the record knew perfect ranks is judged as loaded, before padding fills the lists.
    const bool hadPerfectRanks = !d.ListPerfectFreeEasy.empty();
    if (PadSongLists(d, static_cast<size_t>(songCount))) {
        Database::SaveData();
    }
    if (!hadPerfectRanks) {
        // A record from before perfect ranks: the wheel and the daily reward open at once.
        d.TimeLuckyWheel = UnbiasedYesterday();
        d.TimeClaimDailyReward = d.TimeLuckyWheel;
        for (std::vector<int>* list : PerfectLists(d)) {
            list->assign(static_cast<size_t>(songCount), 0);
        }
        Database::SaveData();
    }
}

void GameManager::RefreshNewDay() {
    if (!HasRecord("RefreshNewDay")) {
        return;
    }
    engine::DeviceClock& device = engine::Platform::Get().Device();
    const auto now = device.Now();
    const int today = DateTime::FromTimePointLocal(now, device.UtcOffsetSeconds(now)).DayOfYear();
    if (today == Data->LastDayLogin) {
        return;
    }
    // ResetQuest saves on its own, so the day is stored first; otherwise that save would pair
    // fresh quests with the old day, and a restart from it would reset them again.
    Data->LastDayLogin = today;
    ResetQuest();
    Database::SaveData();
}

void GameManager::ResetQuest() {
    if (!HasRecord("ResetQuest")) {
        return;
    }
    for (const auto& quest : Catalogue().Quests) {
        // Existing entries are rewritten in place and missing ones appended; entries whose quest
        // is not in the catalogue stay untouched.
        if (QuestData* entry = Data->GetQuestData(quest->ID)) {
            entry->Progress = 0;
            entry->Status = QuestStatus::DOING;
        } else {
            Data->QuestDatas.emplace_back(quest->ID);
        }
    }
    Database::SaveData();
}

void GameManager::ProgressQuest(Vexa_DailyQuest id, int value, bool isRelative) {
    if (!HasRecord("ProgressQuest")) {
        return;
    }
    const QuestConfig* config = Catalogue().GetQuest(id);
    QuestData* entry = Data->GetQuestData(id);
    if (entry == nullptr) {
        entry = &Data->QuestDatas.emplace_back(id);
    }
    // A finished quest stops here, so later progress can neither repeat the notice nor turn a
    // CLAIMED quest back to DONE.
    if (entry->Status == QuestStatus::CLAIMED || entry->Status == QuestStatus::DONE) {
        return;
    }
    // With a Require of 3 and progress 2, a relative 1 gives 3 and completes the quest, whereas an
    // absolute 1 sets the progress back to 1.
    entry->Progress = isRelative ? SaturatingAdd(entry->Progress, value) : value;
    if (config == nullptr) {
        engine::Log::Error(
            fmt::format("quests: the catalogue has no quest {}; its progress is kept but it cannot "
                        "complete (add it to the quest records)",
                        ToString(id)));
    } else if (entry->Progress >= config->Require) {
        entry->Status = QuestStatus::DONE;
        if (id != Vexa_DailyQuest::Login) {
            ProgressHooks::Current().showWarning(questCompletedText, QuestCompletedSeconds);
        }
    }
    Database::SaveData();
}

void GameManager::ClaimQuestReward(Vexa_DailyQuest id) {
    if (!HasRecord("ClaimQuestReward")) {
        return;
    }
    QuestData* entry = Data->GetQuestData(id);
    // Only DONE pays, so a second claim finds CLAIMED and adds no gold.
    if (entry == nullptr || entry->Status != QuestStatus::DONE) {
        return;
    }
    // Looked up before anything changes: without a catalogue record the quest stays DONE and can
    // still be claimed later.
    const QuestConfig* config = Catalogue().GetQuest(id);
    if (config == nullptr) {
        engine::Log::Error(
            fmt::format("quests: the catalogue has no quest {}; its reward cannot be paid (add it "
                        "to the quest records)",
                        ToString(id)));
        return;
    }
    // Status and gold are both updated before the dispatch, so listeners see the new balance and a
    // claim made from one of them cannot pay twice.
    entry->Status = QuestStatus::CLAIMED;
    Data->Gold = SaturatingAdd(Data->Gold, config->GoldReward);
    Singleton<EventGlobalManager>::Instance()->OnUpdateGold.Dispatch();
    ProgressHooks& hooks = ProgressHooks::Current();
    hooks.showReward(ProgressHooks::RewardGold, config->GoldReward);
    Database::SaveData();
    hooks.logEvent("FinishQuest", {{"QuestName", std::string(ToString(id))}});
}

void GameManager::SetupOfflinePN() {
    if (!HasRecord("SetupOfflinePN") || !Data->EnablePN) {
        return;
    }
    ProgressHooks& hooks = ProgressHooks::Current();
    // The old reminder is cancelled before its identifier is dropped, since that identifier is the
    // only handle on it.
    if (const int* pending = Data->AndroidPNIndexes.Find(PushNotificationType::REMIND_COMEBACK)) {
        hooks.cancelNotification(*pending);
        Data->AndroidPNIndexes.Remove(PushNotificationType::REMIND_COMEBACK);
    }
    const int id =
        hooks.scheduleNotification(PushNotificationType::REMIND_COMEBACK, comebackText, comebackSeconds);
    // A negative identifier means nothing was scheduled, so none is recorded and the next call has
    // nothing to cancel.
    if (id >= 0 && !Data->AndroidPNIndexes.Contains(PushNotificationType::REMIND_COMEBACK)) {
        Data->AndroidPNIndexes.Add(PushNotificationType::REMIND_COMEBACK, id);
    }
    Database::SaveData();
}

void GameManager::UpdatePerMinute() {
    Singleton<EventGlobalManager>::Instance()->UpdatePerMinute.Dispatch();
    ProgressQuest(Vexa_DailyQuest::Online, 1, true);
}

} // namespace game
