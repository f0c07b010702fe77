/*
 * Checks what reaches a service through AnalyticManager, using a recording service that writes
 * into a vector shared with the fixture. Two tests run tables of cases: one for the names and
 * parameters of the events, one for the once-per-save engagement mark. The others follow calls
 * made before the cloud is ready, and see them replayed in order, dropped when the cloud stays
 * away, or cut off at the limit. A test that expects delivery has to call MakeReady, since until
 * then calls are only held.
 */
#include "game/services/analytics/AnalyticManager.h"
#include "game/services/analytics/AnalyticsHooks.h"
#include "game/services/analytics/tests/ServicesTestSupport.h"

#include "game/core/EnumText.h"
#include "game/progress/Database.h"

#include <gtest/gtest.h>

namespace game {

// Lets GoogleTest print a parameter readably when a comparison fails, for example Level=2 (int).
// It is found by argument-dependent lookup, so it must stay in the namespace of AnalyticParameter
// and outside the unnamed one.
void PrintTo(const AnalyticParameter& p, std::ostream* out) {
    *out << p.name << "=";
    // `v` is declared as const auto&, so decltype(v) is a reference type and must be compared with
    // const std::string& and const double&.
    std::visit(
        [out](const auto& v) {
            *out << v << " ("
                 << (std::is_same_v<decltype(v), const std::string&> ? "text"
                     : std::is_same_v<decltype(v), const double&>    ? "double"
                                                                     : "int")
                 << ")";
        },
        p.value);
}

namespace {

using testing::RecordedCall;

class AnalyticManagerTest : public ::testing::Test {
protected:
    AnalyticManager& Manager() { return *Singleton<AnalyticManager>::Instance(); }
    // The manager takes ownership of the recorder, so the test reads the results through the
    // shared `calls` vector instead.
    void MakeReady() { Manager().OnCloudReady(std::make_unique<testing::RecordingAnalytics>(calls)); }
    GameData& Record() { return *run.manager->Data; }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const RecordedCall& c : *calls) {
            names.push_back(c.name);
        }
        return names;
    }

    // Members are built in this order and destroyed in reverse, so the platform is there before
    // the run starts and until after it ends.
    testing::TestPlatform platform;
    testing::GameRun run;
    std::shared_ptr<std::vector<RecordedCall>> calls = std::make_shared<std::vector<RecordedCall>>();
};

// The catalogue: what each call site sends, names and values exactly.
struct CatalogueCase {
    const char* label;
    // Gets the fixture's GameManager. Only the quest case uses it; the others go through the
    // static calls, the progression seam or the singleton.
    std::function<void(GameManager&)> call;
    std::string event;
    std::vector<AnalyticParameter> parameters;
};

TEST_F(AnalyticManagerTest, EachCallSendsTheCatalogueEventWithItsParameters) {
    // Cases that report through ProgressHooks reach the manager only once the hooks are installed.
    InstallAnalyticsHooks();
    const std::vector<CatalogueCase> cases = {
        {"story start carries the week's name",
         [](GameManager&) {
             AnalyticManager::LogPlaySong(ToString(Vexa_Week::Week3), MODE_PLAY::STORY_MODE, Difficult::HARD);
         },
         "PlaySong",
         {{"Song", "Week3"}, {"Mode", "STORY_MODE"}, {"Difficult", "HARD"}}},
        {"free play win",
         [](GameManager&) {
             AnalyticManager::LogWinSong(ToString(Vexa_Song::PaperLantern), MODE_PLAY::FREE_PLAY,
                                         Difficult::EASY);
         },
         "WinSong",
         {{"Song", "PaperLantern"}, {"Mode", "FREE_PLAY"}, {"Difficult", "EASY"}}},
        {"story loss",
         [](GameManager&) {
             AnalyticManager::LogLoseSong(ToString(Vexa_Week::Week0), MODE_PLAY::STORY_MODE,
                                          Difficult::NORMAL);
         },
         "LoseSong",
         {{"Song", "Week0"}, {"Mode", "STORY_MODE"}, {"Difficult", "NORMAL"}}},
        {"endless loss has no parameters",
         [](GameManager&) { AnalyticManager::LogEvent("LoseEndless"); },
         "LoseEndless",
         {}},
        {"one text parameter",
         [](GameManager&) { AnalyticManager::LogEvent("ClickShop", "Placement", "GFShop"); },
         "ClickShop",
         {{"Placement", "GFShop"}}},
        {"claiming a quest through the progression manager",
         [](GameManager& m) {
             // Only the claim may send an event. If the progress step sent one too, the size check
             // below would fail.
             m.ProgressQuest(Vexa_DailyQuest::SpinWheel, 3, false);
             m.ClaimQuestReward(Vexa_DailyQuest::SpinWheel);
         },
         "FinishQuest",
         {{"QuestName", "SpinWheel"}}},
        {"menus through the progression seam",
         [](GameManager&) {
             ProgressHooks::Current().logEvent("ClickPlayMode", {{"Placement", "Story"}});
         },
         "ClickPlayMode",
         {{"Placement", "Story"}}},
        {"engagement through the seam arrives typed",
         [](GameManager&) {
             // The level goes in as the text "2" and is expected as the integer 2. Since equality
             // compares kinds, the case fails if the event takes the plain text route.
             ProgressHooks::Current().logEvent("level_engage", {{"Level", "2"}, {"Result", "Lose"}});
         },
         "level_engage",
         {{"Level", 2}, {"Result", "Lose"}}},
        {"engagement direct",
         [](GameManager&) { Singleton<AnalyticManager>::Instance()->LogEngageLevel(17, true); },
         "level_engage",
         {{"Level", 17}, {"Result", "Win"}}},
    };
    // Done before the loop so that each call is delivered at once; a held call would leave `calls`
    // empty.
    MakeReady();
    for (const CatalogueCase& c : cases) {
        calls->clear();
        c.call(*run.manager);
        // An assertion and not an expectation, because front() must not be called on an empty
        // vector. For the engagement cases it also shows that no "level_engage_passed" came along.
        ASSERT_EQ(calls->size(), 1u) << c.label;
        EXPECT_FALSE(calls->front().isProperty) << c.label;
        EXPECT_EQ(calls->front().name, c.event) << c.label;
        EXPECT_EQ(calls->front().parameters, c.parameters) << c.label;
    }

    calls->clear();
    AnalyticManager::SetCloudUserProperties("UseGun", "false");
    ASSERT_EQ(calls->size(), 1u);
    EXPECT_TRUE(calls->front().isProperty);
    EXPECT_EQ(calls->front().name, "UseGun");
    EXPECT_EQ(calls->front().value, "false");
}

// Engagement: "level_engage" always, "level_engage_passed" once per save from PlayCount ≥ LevelEngageTrack.
struct EngageCase {
    const char* label;
    int track;
    int playCount;
    bool alreadyTracked;
    bool win;
    // Expected event names in order. Two entries mean that the passed event was sent, which the
    // test uses to work out the expected mark.
    std::vector<std::string> events;
};

TEST_F(AnalyticManagerTest, EngagementSendsThePassedEventOncePerSave) {
    const std::vector<EngageCase> cases = {
        {"fourth win", 5, 4, false, true, {"level_engage"}},
        {"fifth win", 5, 5, false, true, {"level_engage", "level_engage_passed"}},
        {"loss after five wins, not yet sent", 5, 5, false, false, {"level_engage", "level_engage_passed"}},
        {"later win, already sent", 5, 9, true, true, {"level_engage"}},
        {"remote threshold 7, sixth win", 7, 6, false, true, {"level_engage"}},
        {"remote threshold 7, seventh win", 7, 7, false, true, {"level_engage", "level_engage_passed"}},
    };
    MakeReady();
    for (const EngageCase& c : cases) {
        calls->clear();
        // The rows share one manager and one save, so each sets the threshold, the count and the
        // mark afresh.
        Manager().LevelEngageTrack = c.track;
        Record().PlayCount = c.playCount;
        Record().TrackedLevelEngagePassed = c.alreadyTracked;
        // Stores the starting mark, because the stored text is checked below. In the "already
        // sent" row LogEngageLevel saves nothing, so the stored true can only come from here; in
        // the row after it, the stored true has to be replaced by false.
        ASSERT_TRUE(Database::SaveData());
        // The level can stay 1 throughout, since the threshold is compared with PlayCount and not
        // with the level.
        Manager().LogEngageLevel(1, c.win);
        EXPECT_EQ(Names(), c.events) << c.label;
        const bool sent = c.events.size() == 2;
        // The mark is never taken back: it stays true if it was set before, and becomes true if
        // the event went out in this row.
        EXPECT_EQ(Record().TrackedLevelEngagePassed, c.alreadyTracked || sent) << c.label;
        // Reads the raw stored text, so the check covers the save itself and not only the record
        // in memory.
        const std::string stored = engine::Platform::Get().Prefs().GetString(Database::Key).value_or("");
        EXPECT_EQ(stored.find("\"TrackedLevelEngagePassed\":true") != std::string::npos,
                  c.alreadyTracked || sent)
            << c.label << ": the mark is saved";
        if (sent) {
            EXPECT_EQ(calls->back().parameters,
                      (std::vector<AnalyticParameter>{{"EngageWithLevel", c.track}}))
                << c.label;
        }
    }
}

TEST_F(AnalyticManagerTest, CallsBeforeTheCloudIsReadyAreHeldThenSentInOrder) {
    // Meets the default threshold of 5, so only the cloud not being ready can hold back the passed
    // event.
    Record().PlayCount = 5;
    AnalyticManager::LogPlaySong("Week1", MODE_PLAY::STORY_MODE, Difficult::NORMAL);
    // Puts two seconds between the first call and the second, which the comparison of their times
    // below relies on.
    platform.timeline.Advance(2.0);
    AnalyticManager::SetCloudUserProperties("UseGun", "true");
    Manager().LogEngageLevel(4, true);
    EXPECT_FALSE(Manager().CloudInited());
    EXPECT_TRUE(calls->empty());

    MakeReady();
    // The engagement check did not run while the cloud was not ready: no passed event, no mark.
    EXPECT_EQ(Names(), (std::vector<std::string>{"PlaySong", "UseGun", "level_engage"}));
    EXPECT_TRUE((*calls)[1].isProperty);
    // Had the calls been stamped on delivery, the difference would be zero, as the clock does not
    // move during the replay.
    EXPECT_EQ((*calls)[1].when - (*calls)[0].when, std::chrono::seconds(2))
        << "each keeps the time it happened";
    EXPECT_FALSE(Record().TrackedLevelEngagePassed);

    // From now on calls go straight through; the next engagement makes the check.
    Manager().LogEngageLevel(4, false);
    // `calls` was not cleared, so the list holds the three replayed events followed by the two
    // from this engagement.
    EXPECT_EQ(Names(), (std::vector<std::string>{"PlaySong", "UseGun", "level_engage", "level_engage",
                                                 "level_engage_passed"}));
}

TEST_F(AnalyticManagerTest, NothingIsSentWhenTheCloudNeverComesUp) {
    AnalyticManager::LogEvent("ClickShop", "Placement", "GunShop");
    // Captures from here on, in time for the warning that OnCloudUnavailable writes about the one
    // held call.
    engine::LogCapture log;
    Manager().OnCloudUnavailable();
    EXPECT_TRUE(log.Contains("1 held events dropped"));
    AnalyticManager::LogEvent("ClickShop", "Placement", "BFShop");
    // Called directly, past the PlayCount check, so that only the method's own cloud check can
    // keep the mark from being set.
    Manager().LogEngageWithXLevel();
    EXPECT_FALSE(Manager().CloudInited());
    EXPECT_FALSE(Record().TrackedLevelEngagePassed);
}

TEST_F(AnalyticManagerTest, HoldsABoundedNumberOfCalls) {
    engine::LogCapture log;
    // Makes 1005 calls, e0 to e1004. The first 1000 are held and the last five dropped.
    for (std::size_t i = 0; i < AnalyticManager::MaxHeldCalls + 5; ++i) {
        AnalyticManager::LogEvent("e" + std::to_string(i));
    }
    MakeReady();
    ASSERT_EQ(calls->size(), AnalyticManager::MaxHeldCalls);
    // The last event delivered is e999, which shows that the newest calls are dropped and not the
    // oldest.
    EXPECT_EQ(calls->back().name, "e" + std::to_string(AnalyticManager::MaxHeldCalls - 1));
    EXPECT_TRUE(log.Contains("dropping further ones"));
}

} // namespace
} // namespace game
