// The daily quest popup made from its template, driven as the player drives it.
#include "game/screens/meta/quests/PopupDailyQuest.h"
#include "game/content/ConfigManager.h"
#include "game/gameplay/AudioAssistant.h"
#include "game/progress/GameManager.h"
#include "game/progress/ProgressHooks.h"
#include "game/screens/meta/MetaRoutes.h"
#include "game/screens/meta/quests/DailyQuestItem.h"
#include "game/screens/meta/quests/RegisterQuestComponents.h"
#include "game/ui/GUIManager.h"
#include "game/ui/RegisterUiComponents.h"

#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SimulatedClocks.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace game {
namespace {

using Q = Vexa_DailyQuest;

// Runs the GUI and progress managers in a world that is stepped by hand, on a headless platform
// with a simulated clock and a temporary directory. The reward hook and the badge refresh are
// replaced by recorders, so a test can count how often a claim went through.
class QuestPopup : public ::testing::Test {
protected:
    // Noon, so a day's shift of the device clock never lands on the same date in any time zone.
    QuestPopup()
        : timeline(std::chrono::sys_days{std::chrono::year{2026} / 3 / 10} + std::chrono::hours(12)) {}

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "lanefire-quests-XXXXXX").string();
        // mkdtemp writes the unique ending into pattern itself, so dir may be taken from it only
        // after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        engine::Platform::Install(engine::Platform::CreateHeadless(dir, timeline));
        // Hooks and routes are shared by the whole process, so what an earlier test left is
        // dropped before this fixture's own are set.
        ProgressHooks::Current() = {};
        ProgressHooks::Current().showReward = [this](int kind, int count) {
            rewards.push_back({kind, count});
        };
        MetaRoutes::Current() = {};
        MetaRoutes::Current().updateMainScreenNotification = [this] { ++badgeRefreshes; };
        // Also shared between tests: a CONFIRM left from an earlier one would satisfy the sound
        // check here.
        AudioAssistant::mixBuffer.clear();

        RegisterUiComponents();
        RegisterQuestComponents();
        world.CreateScene("Gameplay");
        world.CreateObject("Catalogue").AddComponent<ConfigManager>(Catalogue());
        manager = &world.CreateObject("Progress").AddComponent<GameManager>();
        manager->SetEnabled(false); // the tests give the record (or run the start-up) themselves
        manager->Data.emplace();
        const std::string errors =
            Singleton<GUIManager>::Instance()->LoadTemplates(LANEFIRE_SOURCE_DIR "/assets");
        // Only errors about this popup's template count. The components of other screens are not
        // registered here, so their panels may report errors.
        EXPECT_EQ(errors.find("panels/PopupDailyQuest"), std::string::npos) << errors;
    }

    void TearDown() override {
        // The callbacks capture this fixture, so they must be gone before it is destroyed.
        MetaRoutes::Current() = {};
        ProgressHooks::Current() = {};
        engine::Platform::Install(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // The goals give fractions that a float holds exactly, such as 1 of 4 = 0.25 and 2 of 4 = 0.5.
    // PlayFreeMode names its goal twice to exercise the repeated placeholder.
    static ContentCatalogue Catalogue() {
        ContentCatalogue lists;
        auto quest = [&lists](Q id, const char* content, int require, int gold) {
            auto q = std::make_shared<QuestConfig>();
            q->ID = id;
            q->Content = content;
            q->Require = require;
            q->GoldReward = gold;
            lists.Quests.push_back(q);
        };
        quest(Q::Online, "Stay for {0} minutes", 4, 200);
        quest(Q::PlayFreeMode, "Play {0} songs, {0} in all", 3, 500);
        quest(Q::PlayStoryMode, "Play {0} weeks", 2, 600);
        quest(Q::GainSRank, "Win {0} songs", 4, 1000);
        quest(Q::Login, "Open the game {0} time", 1, 100);
        return lists;
    }

    GameData& Record() { return *manager->Data; }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so float error cannot drop one: 0.4 s gives 24
        // steps and 0.1 s gives 6.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
            world.Step(1.0 / 60.0);
        }
    }
    // Opens the popup through Show and steps 0.4 s, so that the list has its cells by the time a
    // test reads them.
    PopupDailyQuest& Open() {
        PopupDailyQuest::Show();
        Run(0.4f);
        EXPECT_NE(PopupDailyQuest::Instance.Get(), nullptr);
        return *PopupDailyQuest::Instance;
    }
    DailyQuestItem& Row(PopupDailyQuest& popup, int index) {
        engine::GameObject* cell = popup.itemScrollView->CellAt(index);
        EXPECT_NE(cell, nullptr) << "row " << index;
        // The name ties the cell to its index: the one at 2 has to be called "Cell2".
        EXPECT_EQ(cell->name, "Cell" + std::to_string(index));
        return *cell->GetComponent<DailyQuestItem>();
    }
    // Reads the object's own flag, so a part counts as shown even under a hidden parent; a null
    // one counts as hidden.
    static bool Shown(engine::GameObject* go) { return go && go->IsActiveSelf(); }
    static bool Shown(engine::Component* c) { return c && c->GetGameObject().IsActiveSelf(); }
    std::string Saved() const { return engine::Platform::Get().Prefs().GetString("GameData").value_or(""); }
    // Has to come before Open, because the popup sorts its own copy of the quests when it appears.
    void SetQuests(std::initializer_list<QuestData> quests) { Record().QuestDatas = quests; }
    static QuestData Quest(Q id, int progress, QuestStatus status) {
        QuestData q(id);
        q.Progress = progress;
        q.Status = status;
        return q;
    }

    engine::SimulatedTimeline timeline;
    std::filesystem::path dir;
    engine::World world;
    GameManager* manager = nullptr;
    std::vector<std::pair<int, int>> rewards;
    int badgeRefreshes = 0;
};

// By progress the order is PlayFreeMode with 3 of 3, GainSRank with 2 of 4 and Online with 1 of 4.
// PlayStoryMode has reached its goal too, with 2 of 2, but stands last because it is claimed.
TEST_F(QuestPopup, RowsAreSortedWaitingRewardsFirstClaimedLastAndShowTheirState) {
    SetQuests({Quest(Q::Online, 1, QuestStatus::DOING), Quest(Q::PlayFreeMode, 3, QuestStatus::DONE),
               Quest(Q::PlayStoryMode, 2, QuestStatus::CLAIMED), Quest(Q::GainSRank, 2, QuestStatus::DOING)});
    PopupDailyQuest& popup = Open();
    ASSERT_EQ(popup.CellCount(), 4);

    struct Expect {
        Q id;
        const char* task;
        const char* progress;
        float fill;
        bool claim, claimDisabled, claimedMark, reward;
        // The ListBG entry the background has to match; only its fill colour is compared.
        std::size_t look;
    };
    const Expect rows[] = {
        {Q::PlayFreeMode, "Play 3 songs, 3 in all", "3/3", 1.0f, true, false, false, true, 1},
        {Q::GainSRank, "Win 4 songs", "2/4", 0.5f, false, true, false, true, 0},
        {Q::Online, "Stay for 4 minutes", "1/4", 0.25f, false, true, false, true, 0},
        {Q::PlayStoryMode, "Play 2 weeks", "2/2", 1.0f, false, false, true, false, 2},
    };
    for (int i = 0; i < 4; ++i) {
        const Expect& e = rows[i];
        DailyQuestItem& row = Row(popup, i);
        // Names the quest in a failure message, since the checks are the same lines for all four
        // rows.
        SCOPED_TRACE(ToString(e.id));
        EXPECT_EQ(row.data.ID, e.id);
        EXPECT_EQ(row.contentLb->GetText(), e.task);
        EXPECT_EQ(row.progressLb->GetText(), e.progress);
        EXPECT_FLOAT_EQ(row.progressBar->GetFillAmount(), e.fill);
        EXPECT_EQ(Shown(row.btnClaim.Get()), e.claim);
        EXPECT_EQ(Shown(row.btnClaimDisable.Get()), e.claimDisabled);
        EXPECT_EQ(Shown(row.groupClaimed.Get()), e.claimedMark);
        EXPECT_EQ(Shown(row.goldReward.Get()), e.reward);
        EXPECT_EQ(row.BG->GetColor(), row.ListBG[e.look].color);
        EXPECT_EQ(row.contentLb->GetColor(), e.claimedMark ? row.claimedColor : engine::Color::White());
    }
    EXPECT_EQ(Row(popup, 0).goldReward->GetText(), "500");
}

// Follows one claim from the press to the next opening: 40 gold and a reward of 500 make 540, and
// later attempts leave that sum alone.
TEST_F(QuestPopup, ClaimingPaysOnceSavesAndTurnsTheRowClaimedInPlace) {
    SetQuests({Quest(Q::Online, 1, QuestStatus::DOING), Quest(Q::PlayFreeMode, 3, QuestStatus::DONE)});
    Record().Gold = 40;
    PopupDailyQuest& popup = Open();
    DailyQuestItem& done = Row(popup, 0);
    ASSERT_EQ(done.data.ID, Q::PlayFreeMode);

    // Pressed through the button, so the listener that Init attached is tested along with Claim.
    done.btnClaim->onClick.Invoke();
    EXPECT_EQ(Record().Gold, 540);
    EXPECT_EQ(Record().GetQuestData(Q::PlayFreeMode)->Status, QuestStatus::CLAIMED);
    // No frame has been stepped since the press, so the save must come from the claim itself.
    EXPECT_NE(Saved().find("\"Gold\":540"), std::string::npos) << "saved at once: " << Saved();
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0], std::make_pair(ProgressHooks::RewardGold, 500));
    EXPECT_EQ(badgeRefreshes, 1);
    EXPECT_EQ(&Row(popup, 0), &done) << "the row stays where it was";
    EXPECT_EQ(done.data.Status, QuestStatus::CLAIMED);
    EXPECT_TRUE(Shown(done.groupClaimed.Get()));
    EXPECT_FALSE(Shown(done.btnClaim.Get()));

    // Claim is called directly because neither row shows its claim button now. Row 0 is claimed
    // and row 1 still in progress, so both stop at the status check after the sound.
    done.Claim();
    Row(popup, 1).Claim();
    EXPECT_EQ(Record().Gold, 540) << "a claimed or unfinished quest pays nothing";
    EXPECT_EQ(rewards.size(), 1u);
    EXPECT_EQ(badgeRefreshes, 1);
    EXPECT_NE(
        std::find(AudioAssistant::mixBuffer.begin(), AudioAssistant::mixBuffer.end(), TYPE_SOUND::CONFIRM),
        AudioAssistant::mixBuffer.end());

    popup.CloseButton->onClick.Invoke();
    // Gives the closing time to finish. The popup object is then inactive but still alive, which
    // is why it can be looked at and compared below.
    Run(0.4f);
    EXPECT_EQ(PopupDailyQuest::Instance.Get(), nullptr);
    EXPECT_FALSE(popup.GetGameObject().IsActiveSelf());
    PopupDailyQuest& again = Open();
    EXPECT_EQ(&again, &popup) << "the GUI manager reuses the popup";
    // Opening again runs Init and sorts anew: Online with 1 of 4 moves up to row 0 and the claimed
    // quest down to row 1.
    EXPECT_EQ(Row(again, 1).data.ID, Q::PlayFreeMode) << "re-sorted on the next opening: claimed last";
}

// The record from SetUp is left without quests, so the list has nothing to ask cells for.
TEST_F(QuestPopup, NoQuestsMeansAnEmptyList) {
    PopupDailyQuest& popup = Open();
    EXPECT_EQ(popup.CellCount(), 0);
    EXPECT_EQ(popup.itemScrollView->VisibleCellCount(), 0);
}

// The login quest is claimed on the first day, tried again later that day and claimed once more on
// the next, so the gold goes from 100 to 100 to 200.
TEST_F(QuestPopup, QuestsStartAfreshOnTheNextDeviceDayAndPayAgainOnlyThen) {
    // SetUp's record is dropped first, so that the manager has none when it starts and has to make
    // its own.
    manager->Data.reset();
    manager->SetEnabled(true); // the real start-up: a new record, the day refresh, the login quest
    Run(0.1f);
    ASSERT_TRUE(manager->Data);
    // One entry for each quest in the catalogue.
    ASSERT_EQ(Record().QuestDatas.size(), 5u);
    PopupDailyQuest& popup = Open();
    // The start-up has already counted the login, so this quest stands at 1 of 1 and sorts to the
    // top.
    DailyQuestItem& login = Row(popup, 0);
    ASSERT_EQ(login.data.ID, Q::Login);
    login.btnClaim->onClick.Invoke();
    EXPECT_EQ(Record().Gold, 100);
    popup.CloseButton->onClick.Invoke();
    Run(0.4f);

    // Coming back later the same day changes nothing.
    timeline.Advance(60);
    // These two calls play the player's return; the claimed status has to survive both.
    manager->RefreshNewDay();
    manager->ProgressQuest(Q::Login, 1, true);
    EXPECT_EQ(Record().GetQuestData(Q::Login)->Status, QuestStatus::CLAIMED);
    Open();
    // Index 4 is the last of the five rows, where the claimed quest belongs.
    EXPECT_EQ(Row(*PopupDailyQuest::Instance, 4).data.ID, Q::Login);
    Row(*PopupDailyQuest::Instance, 4).Claim();
    EXPECT_EQ(Record().Gold, 100);
    PopupDailyQuest::Instance->CloseButton->onClick.Invoke();
    Run(0.4f);

    // The player moves the device clock on a day: a new quest day, and the login pays again.
    timeline.ShiftDevice(86400);
    // The refresh runs before the login is counted, so that the progress goes to the new day's
    // quest.
    manager->RefreshNewDay();
    manager->ProgressQuest(Q::Login, 1, true);
    for (const QuestData& q : Record().QuestDatas) {
        EXPECT_EQ(q.Status, q.ID == Q::Login ? QuestStatus::DONE : QuestStatus::DOING) << ToString(q.ID);
    }
    Open();
    DailyQuestItem& fresh = Row(*PopupDailyQuest::Instance, 0);
    EXPECT_EQ(fresh.data.ID, Q::Login);
    EXPECT_EQ(fresh.progressLb->GetText(), "1/1");
    fresh.btnClaim->onClick.Invoke();
    // Two daily logins at 100 gold each.
    EXPECT_EQ(Record().Gold, 200);
    EXPECT_NE(Saved().find("\"Gold\":200"), std::string::npos);
}

// The last case sets two placeholders side by side: a search that resumed even one character too
// far would miss the second.
TEST(QuestTask, EveryPlaceholderShowsTheGoal) {
    struct Case {
        const char* content;
        int require;
        const char* shown;
    } cases[] = {{"Play {0} songs", 5, "Play 5 songs"},
                 {"{0} and {0}", 12, "12 and 12"},
                 {"No goal here", 3, "No goal here"},
                 {"{0}{0}", 1, "11"}};
    for (const Case& c : cases) {
        EXPECT_EQ(DailyQuestItem::FormatTask(c.content, c.require), c.shown) << c.content;
    }
}

} // namespace
} // namespace game
