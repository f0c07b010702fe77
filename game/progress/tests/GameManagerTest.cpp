/*
 * Checks how the progression manager loads, repairs, updates and saves a player's record, running
 * it on a temporary preference store, a simulated clock and recording hooks. Several tests first
 * store a record as an earlier run would; run.Start then builds a new world and steps one frame,
 * in which the manager starts. Results are read from three places: the live record through Data(),
 * the saved one through Stored(), and the outside calls gathered in hooks. Data() needs a start
 * first, and a further start replaces the manager, so references into the old record must not be
 * kept. Preferences and clock belong to the platform and outlast restarts, which lets one test
 * play through several days or a damaged save.
 */
#include "ProgressTestSupport.h"

#include "engine/base/Log.h"
#include "game/core/EventGlobalManager.h"
#include "game/progress/SaveDocumentReader.h"
#include "game/progress/SaveDocumentWriter.h"

#include <gtest/gtest.h>

#include <limits>

using namespace game;
using namespace game::testing;

namespace {

constexpr const char* questNotice = "A daily quest has been completed!";

class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override { hooks.Install(); }
    // The recorders hold the address of `hooks`, so they are removed before the fixture's members
    // are destroyed. The world in `run` is therefore torn down with empty hooks.
    void TearDown() override { ProgressHooks::Current() = {}; }

    GameData& Data() { return *run.manager->Data; }
    /// The record as stored now.
    GameData Stored() {
        // A failed read is recorded as a test failure and gives a default record, so callers go on
        // to their own comparisons instead of dereferencing an empty optional.
        SaveDocumentRead read = ReadSaveDocument(platform.Prefs().GetString(Database::Key).value_or(""));
        EXPECT_TRUE(read.record) << read.error;
        return read.record.value_or(GameData{});
    }
    /// Saves `record` as the stored document, as an earlier run would have left it.
    void StoreRecord(const GameData& record) { ASSERT_TRUE(Database::SaveData(record)); }
    // Follows the device clock in local time, using the offset valid at that very instant.
    // LastDayLogin is compared with this value, so both have to be derived from the same clock.
    int Today() const {
        auto now = engine::Platform::Get().Device().Now();
        return DateTime::FromTimePointLocal(now, engine::Platform::Get().Device().UtcOffsetSeconds(now))
            .DayOfYear();
    }
    // Wheel and daily reward times are compared with this clock, not with the device clock that
    // decides the quest day.
    DateTime UnbiasedNow() const { return DateTime::FromTimePoint(engine::Platform::Get().Unbiased().Now()); }

    // Members are destroyed in reverse order: the world in `run` goes first and the platform is
    // uninstalled last. Declaring `platform` later would take the preferences and clocks away
    // while the world still exists.
    TestPlatform platform;
    HookLog hooks;
    GameRun run;
};

// Unlocks all songs and puts 4 into the twelve score and perfect lists. A value other than 0 lets
// the tests tell kept entries from newly added ones. Other fields keep their defaults, including
// both times at the minimum date.
GameData RecordWithSongs(int songs) {
    GameData d;
    d.ListUnlockSong.assign(songs, true);
    for (std::vector<int>* list :
         {&d.ListScoreStoryEasy, &d.ListScoreStoryNormal, &d.ListScoreStoryHard, &d.ListScoreFreeEasy,
          &d.ListScoreFreeNormal, &d.ListScoreFreeHard, &d.ListPerfectStoryEasy, &d.ListPerfectStoryNormal,
          &d.ListPerfectStoryHard, &d.ListPerfectFreeEasy, &d.ListPerfectFreeNormal,
          &d.ListPerfectFreeHard}) {
        list->assign(songs, 4);
    }
    return d;
}

// The pointers lead into `d`, so the record must outlive the result; passing a temporary such as
// Stored() would leave them dangling.
std::vector<const std::vector<int>*> IntLists(const GameData& d) {
    return {&d.ListScoreStoryEasy,   &d.ListScoreStoryNormal,   &d.ListScoreStoryHard,
            &d.ListScoreFreeEasy,    &d.ListScoreFreeNormal,    &d.ListScoreFreeHard,
            &d.ListPerfectStoryEasy, &d.ListPerfectStoryNormal, &d.ListPerfectStoryHard,
            &d.ListPerfectFreeEasy,  &d.ListPerfectFreeNormal,  &d.ListPerfectFreeHard};
}

} // namespace

TEST_F(GameManagerTest, FirstStartCreatesANewPlayersRecord) {
    GameManager& manager = run.Start(TestCatalogue(50));
    ASSERT_TRUE(manager.Data);
    EXPECT_EQ(Data().ListUnlockSong.size(), 50u);
    EXPECT_TRUE(Data().ListUnlockSong[0]);
    // Together with the check on index 0 this proves that the first song is the only one unlocked.
    EXPECT_EQ(std::count(Data().ListUnlockSong.begin(), Data().ListUnlockSong.end(), true), 1);
    for (const std::vector<int>* list : IntLists(Data())) {
        EXPECT_EQ(*list, std::vector<int>(50, 0));
    }
    // The wheel's two-hour cooldown and the daily reward's calendar day have both passed.
    EXPECT_EQ(UnbiasedNow() - Data().TimeLuckyWheel, DateTime::Ticks(std::chrono::hours(24)));
    EXPECT_EQ(Data().TimeClaimDailyReward, Data().TimeLuckyWheel);
    // The clock starts at noon UTC on June 15, so 24 hours earlier is June 14, another day of the
    // year.
    EXPECT_NE(Data().TimeClaimDailyReward.DayOfYear(), UnbiasedNow().DayOfYear());

    ASSERT_EQ(Data().QuestDatas.size(), 7u);
    for (const QuestData& quest : Data().QuestDatas) {
        // The start itself counts as a login, and Login requires 1, so this quest is already DONE
        // after the first frame while the other six are untouched.
        if (quest.ID == Vexa_DailyQuest::Login) {
            EXPECT_EQ(quest.Progress, 1);
            EXPECT_EQ(quest.Status, QuestStatus::DONE) << "Login requires 1";
        } else {
            EXPECT_EQ(quest.Progress, 0);
            EXPECT_EQ(quest.Status, QuestStatus::DOING);
        }
    }
    EXPECT_TRUE(hooks.warnings.empty()) << "completing Login shows no notice";
    EXPECT_EQ(Data().LastDayLogin, Today());
    EXPECT_EQ(Data().Gold, 0);
    EXPECT_EQ(Data().LifeCount, 3);

    EXPECT_EQ(hooks.permissionRequests, 1);
    EXPECT_TRUE(hooks.scheduled.empty());
    EXPECT_EQ(hooks.sceneLoads, 1);
    EXPECT_EQ(hooks.adStarts, 1);
    EXPECT_EQ(hooks.frameRates, std::vector<int>{60});
    // Comparing whole records catches a change made after the last save of the start, in whichever
    // field it happens.
    EXPECT_EQ(Stored(), Data()) << "the record is saved as it stands";
    EXPECT_EQ(platform.Prefs().GetString(Database::LastGoodKey), std::nullopt) << "nothing was loaded yet";
}

// A record saved when the catalogue had 48 songs must gain two locked songs with zero scores at
// indexes 48 and 49. Entries are matched to songs by position, so growth anywhere else would hand
// old scores to the wrong songs.
TEST_F(GameManagerTest, RecordOfASmallerCatalogueGrowsAtTheEnd) {
    GameData older = RecordWithSongs(48);
    // Marks the last old entry with a value of its own, so a shift by even one place would show.
    older.ListScoreFreeHard[47] = 900;
    StoreRecord(older);
    run.Start(TestCatalogue(50));

    ASSERT_EQ(Data().ListUnlockSong.size(), 50u);
    EXPECT_EQ(std::vector<bool>(Data().ListUnlockSong.begin(), Data().ListUnlockSong.begin() + 48),
              std::vector<bool>(48, true));
    EXPECT_FALSE(Data().ListUnlockSong[48]);
    EXPECT_FALSE(Data().ListUnlockSong[49]);
    for (const std::vector<int>* list : IntLists(Data())) {
        ASSERT_EQ(list->size(), 50u);
        // Index 46 is used because 47 holds 900 in ListScoreFreeHard and would not equal 4 in that
        // list.
        EXPECT_EQ((*list)[46], 4) << "existing values stay";
        EXPECT_EQ((*list)[48], 0);
        EXPECT_EQ((*list)[49], 0);
    }
    EXPECT_EQ(Data().ListScoreFreeHard[47], 900);
    EXPECT_EQ(Data().TimeLuckyWheel, DateTime::MinValue()) << "a record with perfect ranks keeps its times";
    EXPECT_EQ(Stored().ListPerfectFreeHard.size(), 50u);
}

// Empty perfect lists mark an older kind of record. They are filled with zeros up to the catalogue
// size and both times are set 24 hours back, while the scores stay.
TEST_F(GameManagerTest, RecordWithoutPerfectRanksIsRebuilt) {
    // Covers a record whose song lists already match the catalogue and one that must also grow
    // from 48 to 50.
    for (int storedSongs : {50, 48}) {
        SCOPED_TRACE(storedSongs);
        GameData older = RecordWithSongs(storedSongs);
        for (std::vector<int>* list :
             {&older.ListPerfectStoryEasy, &older.ListPerfectStoryNormal, &older.ListPerfectStoryHard,
              &older.ListPerfectFreeEasy, &older.ListPerfectFreeNormal, &older.ListPerfectFreeHard}) {
            list->clear();
        }
        // On the second pass the previous world is still alive here and is destroyed inside
        // run.Start, so the document stored now has to survive that teardown.
        StoreRecord(older);
        run.Start(TestCatalogue(50));

        EXPECT_EQ(Data().ListPerfectStoryEasy, std::vector<int>(50, 0));
        EXPECT_EQ(Data().ListPerfectFreeEasy, std::vector<int>(50, 0));
        EXPECT_EQ(Data().ListPerfectFreeHard, std::vector<int>(50, 0));
        EXPECT_EQ(Data().ListScoreStoryEasy[0], 4) << "scores are kept";
        EXPECT_EQ(UnbiasedNow() - Data().TimeLuckyWheel, DateTime::Ticks(std::chrono::hours(24)));
        EXPECT_EQ(UnbiasedNow() - Data().TimeClaimDailyReward, DateTime::Ticks(std::chrono::hours(24)));
        EXPECT_EQ(Stored().ListPerfectStoryHard, std::vector<int>(50, 0));
    }
}

TEST_F(GameManagerTest, SameDayKeepsQuestsAndANewDayResetsThem) {
    std::vector<QuestConfig> quests = DefaultQuests();
    // Index 5 is Login in DefaultQuests. With the usual requirement of 1 it would be DONE after
    // one start and later starts could not be told apart.
    quests[5].Require = 3; // Login, counted once per start
    run.Start(TestCatalogue(5, quests));
    run.manager->ProgressQuest(Vexa_DailyQuest::PlayFreeMode, 1, true);
    EXPECT_EQ(Data().GetQuestData(Vexa_DailyQuest::Login)->Progress, 1);

    platform.timeline.Advance(3600);
    // Login now goes 1, 2, 3 over the first three starts, reaches DONE at 3, and the fourth start
    // leaves it there.
    run.Start(TestCatalogue(5, quests));
    EXPECT_EQ(Data().GetQuestData(Vexa_DailyQuest::PlayFreeMode)->Progress, 1) << "same day: progress kept";
    EXPECT_EQ(Data().GetQuestData(Vexa_DailyQuest::Login)->Progress, 2);
    run.Start(TestCatalogue(5, quests));
    EXPECT_EQ(Data().GetQuestData(Vexa_DailyQuest::Login)->Progress, 3);
    EXPECT_EQ(Data().GetQuestData(Vexa_DailyQuest::Login)->Status, QuestStatus::DONE);
    run.Start(TestCatalogue(5, quests));
    EXPECT_EQ(Data().GetQuestData(Vexa_DailyQuest::Login)->Progress, 3) << "a DONE quest counts no further";

    // The quest day follows the device clock: the player moving it a day on is a new day.
    platform.timeline.ShiftDevice(86400);
    run.Start(TestCatalogue(5, quests));
    EXPECT_EQ(Data().LastDayLogin, Today());
    EXPECT_EQ(Data().GetQuestData(Vexa_DailyQuest::PlayFreeMode)->Progress, 0);
    // The value is 1, not 0 or 4: the reset runs first and the login of this start is counted
    // afterwards. In the opposite order the new day's login would be wiped.
    EXPECT_EQ(Data().GetQuestData(Vexa_DailyQuest::Login)->Progress, 1);
    EXPECT_EQ(Data().GetQuestData(Vexa_DailyQuest::Login)->Status, QuestStatus::DOING);

    // Gives the next reset something to clear, since the previous one left this quest at 0.
    run.manager->ProgressQuest(Vexa_DailyQuest::PlayFreeMode, 1, true);
    platform.timeline.Advance(86400);
    run.Start(TestCatalogue(5, quests));
    EXPECT_EQ(Data().GetQuestData(Vexa_DailyQuest::PlayFreeMode)->Progress, 0);
    EXPECT_EQ(Data().QuestDatas.size(), 7u) << "a reset reuses the entries";
    // Reads the saved copy, so a reset made only in memory would fail here.
    for (const QuestData& quest : Stored().QuestDatas) {
        EXPECT_EQ(quest.Progress, quest.ID == Vexa_DailyQuest::Login ? 1 : 0) << ToString(quest.ID);
    }
}

TEST_F(GameManagerTest, ResetLeavesEntriesOfUnknownQuestsAlone) {
    GameData record = RecordWithSongs(2);
    // PlayUndress is missing from the catalogue used below, so the manager has no configuration
    // for this entry. The record's LastDayLogin is still the default -1, which matches no day, so
    // the start does run a reset.
    record.QuestDatas = {QuestData(Vexa_DailyQuest::PlayUndress)};
    record.QuestDatas[0].Progress = 2;
    record.QuestDatas[0].Status = QuestStatus::CLAIMED;
    StoreRecord(record);
    std::vector<QuestConfig> quests = {DefaultQuests()[5], DefaultQuests()[0]}; // Login, Online
    run.Start(TestCatalogue(2, quests));
    // The old entry keeps its place, and the two catalogue quests are appended behind it in
    // catalogue order, Login before Online.
    ASSERT_EQ(Data().QuestDatas.size(), 3u);
    EXPECT_EQ(Data().QuestDatas[0].Status, QuestStatus::CLAIMED);
    EXPECT_EQ(Data().QuestDatas[1].ID, Vexa_DailyQuest::Login);
    EXPECT_EQ(Data().QuestDatas[2].ID, Vexa_DailyQuest::Online);
}

TEST_F(GameManagerTest, QuestCompletionIsAnnouncedOnceAndThenIgnored) {
    run.Start(TestCatalogue(3));
    QuestData& spin = *Data().GetQuestData(Vexa_DailyQuest::SpinWheel);
    // One short of the required 3, so the next step of 1 completes the quest.
    spin.Progress = 2;
    // Counting begins after the start, so the saves made while starting are not included.
    platform.CountWrites();

    run.manager->ProgressQuest(Vexa_DailyQuest::SpinWheel, 1, true);
    EXPECT_EQ(spin.Status, QuestStatus::DONE);
    EXPECT_EQ(spin.Progress, 3);
    ASSERT_EQ(hooks.warnings.size(), 1u);
    EXPECT_EQ(hooks.warnings[0], (std::pair<std::string, float>{questNotice, 2.0f}));
    EXPECT_EQ(platform.writes["GameData"], 1);

    run.manager->ProgressQuest(Vexa_DailyQuest::SpinWheel, 1, true);
    // The last argument chooses between adding to the progress (true) and setting it (false).
    // Neither form may change a DONE quest, so the absolute 0 does not pull it back from 3.
    run.manager->ProgressQuest(Vexa_DailyQuest::SpinWheel, 0, false);
    EXPECT_EQ(spin.Progress, 3);
    EXPECT_EQ(hooks.warnings.size(), 1u);
    EXPECT_EQ(platform.writes["GameData"], 1) << "a DONE quest saves nothing";

    // Sets 2 where 3 are required, so the quest stays DOING.
    run.manager->ProgressQuest(Vexa_DailyQuest::PlayFreeMode, 2, false);
    EXPECT_EQ(Data().GetQuestData(Vexa_DailyQuest::PlayFreeMode)->Progress, 2) << "absolute progress";
    EXPECT_EQ(Data().GetQuestData(Vexa_DailyQuest::PlayFreeMode)->Status, QuestStatus::DOING);
}

TEST_F(GameManagerTest, QuestWithoutAnEntryGetsOne) {
    run.Start(TestCatalogue(3));
    Data().QuestDatas.clear();
    // GainSRank requires 1, so the missing entry is created, completed and saved within a single
    // call.
    run.manager->ProgressQuest(Vexa_DailyQuest::GainSRank, 1, true);
    ASSERT_EQ(Data().QuestDatas.size(), 1u);
    EXPECT_EQ(Data().QuestDatas[0].Status, QuestStatus::DONE);
    EXPECT_EQ(Stored().QuestDatas, Data().QuestDatas);
}

TEST_F(GameManagerTest, ClaimingPaysOnce) {
    run.Start(TestCatalogue(3));
    int goldEvents = 0;
    Singleton<EventGlobalManager>::Instance()->OnUpdateGold.AddListener(this, [&] { ++goldEvents; });
    Data().Gold = 40;

    // Rewards are paid only in the DONE state. The claim moves the quest on to CLAIMED, so a
    // second call finds nothing to pay: 40 + 500 = 540 after two claims, with one gold event, one
    // reward popup and one logged event.
    run.manager->ClaimQuestReward(Vexa_DailyQuest::SpinWheel);
    EXPECT_EQ(Data().Gold, 40) << "a DOING quest pays nothing";

    Data().GetQuestData(Vexa_DailyQuest::SpinWheel)->Status = QuestStatus::DONE;
    run.manager->ClaimQuestReward(Vexa_DailyQuest::SpinWheel);
    run.manager->ClaimQuestReward(Vexa_DailyQuest::SpinWheel);
    EXPECT_EQ(Data().Gold, 540);
    EXPECT_EQ(Data().GetQuestData(Vexa_DailyQuest::SpinWheel)->Status, QuestStatus::CLAIMED);
    EXPECT_EQ(goldEvents, 1);
    EXPECT_EQ(hooks.rewards, (std::vector<std::pair<int, int>>{{ProgressHooks::RewardGold, 500}}));
    ASSERT_EQ(hooks.events.size(), 1u);
    EXPECT_EQ(hooks.events[0].first, "FinishQuest");
    EXPECT_EQ(hooks.events[0].second, (ProgressHooks::EventParams{{"QuestName", "SpinWheel"}}));
    EXPECT_EQ(Stored().Gold, 540);

    Data().QuestDatas.clear();
    run.manager->ClaimQuestReward(Vexa_DailyQuest::SpinWheel);
    EXPECT_EQ(Data().Gold, 540) << "no entry, no reward";
}

TEST_F(GameManagerTest, QuestRewardsAndProgressStopAtTheLimits) {
    run.Start(TestCatalogue(3));
    // Leaves room for 100 while the reward is 500, so the sum must stop at the limit; plain int
    // addition would overflow, which is undefined behaviour in C++.
    Data().Gold = std::numeric_limits<int>::max() - 100;
    Data().GetQuestData(Vexa_DailyQuest::SpinWheel)->Status = QuestStatus::DONE;
    run.manager->ClaimQuestReward(Vexa_DailyQuest::SpinWheel);
    EXPECT_EQ(Data().Gold, std::numeric_limits<int>::max()) << "500 more would wrap";
    EXPECT_EQ(Stored().Gold, std::numeric_limits<int>::max());

    QuestData* online = Data().GetQuestData(Vexa_DailyQuest::Online);
    // Adding 1 here must not overflow either. The progress stays at the limit, which is above the
    // required 1, so the quest still completes.
    online->Progress = std::numeric_limits<int>::max();
    online->Status = QuestStatus::DOING;
    run.manager->ProgressQuest(Vexa_DailyQuest::Online, 1, true);
    EXPECT_EQ(online->Progress, std::numeric_limits<int>::max());
    EXPECT_EQ(online->Status, QuestStatus::DONE);
}

TEST_F(GameManagerTest, ComebackReminderFollowsTheNotificationSettings) {
    struct Case {
        const char* name;
        bool requested, enabled;
        int pendingId; // -1: none recorded
        int permissionRequests;
        std::vector<int> cancelled;
        bool scheduled;
    };
    const Case cases[] = {
        {"never asked", false, false, -1, 1, {}, false},
        {"asked, disabled", true, false, 5, 0, {}, false},
        {"enabled, nothing pending", true, true, -1, 0, {}, true},
        {"enabled, one pending", true, true, 5, 0, {5}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the log and sets nextNotificationId back to 11, so each case can expect the same
        // first identifier.
        hooks = HookLog{};
        hooks.Install();
        GameData record = RecordWithSongs(2);
        record.RequestedPN = c.requested;
        record.EnablePN = c.enabled;
        if (c.pendingId >= 0) {
            // An unrelated notification that must survive: the expected cancellations hold only 5,
            // not 8.
            record.AndroidPNIndexes.Add(PushNotificationType::LUCKY_WHEEL, 8);
            record.AndroidPNIndexes.Add(PushNotificationType::REMIND_COMEBACK, c.pendingId);
        }
        StoreRecord(record);
        run.Start(TestCatalogue(2));

        EXPECT_EQ(hooks.permissionRequests, c.permissionRequests);
        EXPECT_EQ(hooks.cancelled, c.cancelled);
        const int* pending = Data().AndroidPNIndexes.Find(PushNotificationType::REMIND_COMEBACK);
        if (c.scheduled) {
            // The reminder is due 86400 seconds, or 24 hours, after the start.
            EXPECT_EQ(hooks.scheduled, (std::vector<std::pair<PushNotificationType, int>>{
                                           {PushNotificationType::REMIND_COMEBACK, 86400}}));
            ASSERT_NE(pending, nullptr);
            // HookLog hands out 11 first, so this shows that the returned identifier replaced the
            // old 5 or filled the missing entry.
            EXPECT_EQ(*pending, 11) << "the scheduler's new identifier is recorded";
            EXPECT_EQ(Stored().AndroidPNIndexes, Data().AndroidPNIndexes);
        } else {
            EXPECT_TRUE(hooks.scheduled.empty());
            EXPECT_EQ(pending == nullptr, c.pendingId < 0) << "a disabled reminder is left as recorded";
        }
    }
}

TEST_F(GameManagerTest, OneMinuteMarkComesOnceAfterSixtySeconds) {
    run.Start(TestCatalogue(3));
    int marks = 0;
    Singleton<EventGlobalManager>::Instance()->UpdatePerMinute.AddListener(this, [&] { ++marks; });
    // 59.5 seconds are 3570 frames of 1/60 s after the start frame, short of the 3600 in a minute.
    // The next second brings 60 more and crosses the mark once.
    run.Run(59.5);
    EXPECT_EQ(marks, 0);
    EXPECT_EQ(Data().GetQuestData(Vexa_DailyQuest::Online)->Progress, 0);
    run.Run(1.0);
    EXPECT_EQ(marks, 1);
    EXPECT_EQ(Data().GetQuestData(Vexa_DailyQuest::Online)->Status, QuestStatus::DONE);
    EXPECT_EQ(hooks.warnings.size(), 1u) << "Online is announced";
    // Two further minutes pass without another mark, so listeners must not treat this event as a
    // repeating timer.
    run.Run(120);
    EXPECT_EQ(marks, 1) << "not repeated";
}

// Walks down the fallbacks: first a damaged document with a last good copy beside it, then a
// damaged one with no copy left.
TEST_F(GameManagerTest, DamagedSaveStartsWithTheLastGoodCopyOrANewRecord) {
    GameData good = RecordWithSongs(3);
    good.Gold = 321;
    StoreRecord(good);
    run.Start(TestCatalogue(3)); // a clean start keeps the last good copy
    // Valid JSON whose Gold has the wrong type, so it is the record reader that refuses it and not
    // the JSON syntax.
    ASSERT_TRUE(platform.Prefs().SetString(Database::Key, R"({"Gold":"lots"})"));

    engine::LogCapture log;
    run.Start(TestCatalogue(3));
    EXPECT_EQ(Data().Gold, 321);
    EXPECT_TRUE(log.Contains("using the last good copy"));
    // The recovered record is also written back over the damaged document, so the next start loads
    // normally.
    EXPECT_EQ(Stored().Gold, 321);

    // Removes the copy kept by the earlier starts; otherwise the cut-off document below would be
    // answered with 321 gold again.
    ASSERT_TRUE(platform.Prefs().DeleteKey(Database::LastGoodKey));
    ASSERT_TRUE(platform.Prefs().SetString(Database::Key, "{\"Gold\":"));
    run.Start(TestCatalogue(3));
    EXPECT_EQ(Data().Gold, 0);
    EXPECT_TRUE(Data().ListUnlockSong[0]) << "a new player's record";
    EXPECT_EQ(Stored(), Data());
}
