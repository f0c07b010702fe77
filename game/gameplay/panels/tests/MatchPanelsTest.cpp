// The match panels made from their templates by the GUI manager, driven as a match drives them.
#include "game/content/CatalogueLoader.h"
#include "game/content/ConfigManager.h"
#include "game/core/Context.h"
#include "game/core/EnumText.h"
#include "game/core/EventGlobalManager.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/MatchHooks.h"
#include "game/gameplay/MatchSettings.h"
#include "game/gameplay/ObjectPerfect.h"
#include "game/gameplay/RegisterGameplayComponents.h"
#include "game/gameplay/panels/HeartRow.h"
#include "game/gameplay/panels/LoseScreen.h"
#include "game/gameplay/panels/MenuRoutes.h"
#include "game/gameplay/panels/PlayScreen.h"
#include "game/gameplay/panels/PopupPause.h"
#include "game/gameplay/panels/PopupStart.h"
#include "game/gameplay/panels/RegisterMatchPanelComponents.h"
#include "game/gameplay/panels/WinScreen.h"
#include "game/progress/GameManager.h"
#include "game/progress/ProgressHooks.h"
#include "game/ui/GUIManager.h"
#include "game/ui/PopupWarning.h"
#include "game/ui/RegisterUiComponents.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SimulatedClocks.h"
#include "engine/render/Affine2.h"
#include "engine/render/DesignSpace.h"
#include "engine/render/SceneRenderer.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace game {
namespace {

// A normal win in the test catalogue pays 120 + 30 = 150 gold, and 450 once tripled.
constexpr int SongReward = 120;
constexpr int GunGold = 30;

// Runs the match panels in a headless world with simulated time, against a small catalogue and a
// record that tests can read. SetUp empties the process-wide hooks, sets the Context, loads the
// panel templates and listens on the event hub. A test then drives PlayScreen or the hooks, moves
// time on with Run, and checks the panels, the record and the counters kept here. Unless a test
// changes it, the match is free play of song 1 at Normal, with song 2 locked.
class MatchPanels : public ::testing::Test {
protected:
    // A fixed day keeps whatever depends on the calendar the same in each run.
    MatchPanels() : timeline(std::chrono::sys_days{std::chrono::year{2026} / 6 / 15}) {}

    void SetUp() override {
        // mkdtemp writes over the six X in place and creates the folder, so pattern holds the
        // final path afterwards and each test has a folder of its own.
        std::string pattern = (std::filesystem::temp_directory_path() / "lanefire-panels-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // Stands before anything that could save, since tests read the written record back from
        // this platform's preferences.
        engine::Platform::Install(engine::Platform::CreateHeadless(dir, timeline));
        MatchHooks::Current() = {};
        // Routes and progress hooks outlive a test, and the lambdas set below capture the fixture.
        // Left in place, they would point at the fixture of a test that has ended.
        MenuRoutes::Current() = {};
        ProgressHooks::Current() = {};
        ProgressHooks::Current().logEvent = [this](const std::string& name,
                                                   const ProgressHooks::EventParams& params) {
            events.push_back(name);
            // Engagement events keep their parameters too, for the tests that compare level and
            // result.
            if (name == "level_engage") {
                engagements.push_back(params);
            }
        };
        MenuRoutes::Current().showFreePlay = [this](bool) { ++menuShown; };
        MenuRoutes::Current().showMainScreen = [this] { ++menuShown; };
        Context::modePlay = MODE_PLAY::FREE_PLAY;
        Context::selectedSong = Vexa_Song::StreetlightHum;
        Context::selectedWeek = Vexa_Week::Week0;
        Context::selectedDiff = Difficult::NORMAL;

        RegisterUiComponents();
        RegisterGameplayComponents();
        // Has to follow the emptying of MatchHooks above, because it installs the match screen's
        // hooks.
        RegisterMatchPanelComponents();
        world.CreateScene("Gameplay");
        // Lists() is virtual and is called here, not in the constructor, so a derived fixture's
        // catalogue is the one taken.
        world.CreateObject("Catalogue").AddComponent<ConfigManager>(Lists());
        GameManager& manager = world.CreateObject("Progress").AddComponent<GameManager>();
        manager.SetEnabled(false); // the record below stands in for the start-up's
        manager.Data.emplace();
        GameData& data = *manager.Data;
        data.CurrentGun = Vexa_Gun::Default;
        // A win of song 1 therefore leads to a locked next song.
        data.ListUnlockSong = {true, true, false};
        // One entry for each of the three songs. The Normal lists are enough, as these tests play
        // at Normal.
        for (auto* list : {&data.ListScoreFreeNormal, &data.ListPerfectFreeNormal, &data.ListScoreStoryNormal,
                           &data.ListPerfectStoryNormal}) {
            list->assign(3, 0);
        }
        // Points at the manager's own record, so a test sees a change as soon as a panel makes it.
        record = &data;
        const std::string errors =
            Singleton<GUIManager>::Instance()->LoadTemplates(LANEFIRE_SOURCE_DIR "/assets");
        // Loading covers the whole asset folder, but only errors that name a match panel fail
        // these tests.
        for (const char* mine : {"PlayScreen", "WinScreen", "LoseScreen", "PopupPause", "PopupStart"}) {
            EXPECT_EQ(errors.find(std::string("panels/") + mine), std::string::npos) << errors;
        }
        EventGlobalManager& hub = *Singleton<EventGlobalManager>::Instance();
        hub.OnEndPlay.AddListener(this, [this](bool pause) { endPlays.push_back(pause); });
        hub.OnActiveTarget.AddListener(this, [this](bool on) {
            // The time scale is noted at the moment of the event, which lets a test check that
            // time was changed before the target was told.
            targetEvents.push_back({on, world.GetTime().TimeScale()});
        });
        hub.OnContinue.AddListener(this, [this] { ++continues; });
        hub.OnStartPlay.AddListener(this, [this] { ++starts; });
    }

    void TearDown() override {
        // The platform is removed before its folder is deleted. The error code version of
        // remove_all keeps a failed deletion from throwing.
        engine::Platform::Install(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    /// The catalogue the match reads: a few songs made here, unless a test needs the shipped one.
    virtual ContentCatalogue Lists() const { return Catalogue(); }

    static ContentCatalogue Catalogue() {
        ContentCatalogue lists;
        for (int i = 0; i < 3; ++i) {
            auto song = std::make_shared<SongConfig>();
            song->ID = static_cast<Vexa_Song>(i);
            song->Enemy = Vexa_Character::Marlo;
            song->Datas.resize(3);
            // Index 1 is the place of Normal; the other difficulties keep the default reward.
            song->Datas[1].Reward = SongReward;
            lists.Songs.push_back(song);
        }
        auto marlo = std::make_shared<CharacterConfig>();
        marlo->ID = Vexa_Character::Marlo;
        lists.Characters = {marlo};
        auto week = std::make_shared<WeekConfig>();
        week->ListSongs = {Vexa_Song::Tutorial, Vexa_Song::StreetlightHum};
        lists.Weeks = {week};
        auto gun = std::make_shared<GunConfig>();
        gun->LiveAdd = 1;
        gun->GoldAdd = GunGold;
        lists.Guns = {gun};
        return lists;
    }

    void Run(float seconds) {
        // Rounds to whole frames of 1/60 s: 0.1 s is 6 steps and 3.1 s is 186. Without the added
        // half, a product just under a whole number would lose a frame.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
            world.Step(1.0 / 60.0);
        }
    }
    PlayScreen& Screen() {
        PlayScreen* screen = PlayScreen::Instance.Get();
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    template <class T> T* Panel(UI_PANEL id) {
        return dynamic_cast<T*>(Singleton<GUIManager>::Instance()->GetPanel(id));
    }
    UI_PANEL CurrentScreen() {
        UIPanel* screen = Singleton<GUIManager>::Instance()->GetCurrentScreen();
        return screen ? screen->GetID() : UI_PANEL::NONE;
    }
    int Count(const std::string& event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

    engine::SimulatedTimeline timeline;
    std::filesystem::path dir;
    engine::World world;
    GameData* record = nullptr;
    std::vector<std::string> events;
    std::vector<ProgressHooks::EventParams> engagements;
    std::vector<bool> endPlays;
    std::vector<std::pair<bool, float>> targetEvents;
    int continues = 0;
    int starts = 0;
    int menuShown = 0;
};

// Counts what is rasterised; the device keeps nothing.
struct CountedFonts final : engine::FontRasterizer {
    std::optional<engine::RasterizedText> Rasterize(const engine::TextRequest& r) override {
        ++calls;
        engine::RasterizedText t;
        // The picture is never looked at, but the text needs a size: half the pixel size for each
        // byte. The extra 1 keeps the width above zero for an empty text.
        t.fill = engine::Bitmap(static_cast<int>(r.text.size()) * r.pixelSize / 2 + 1, r.pixelSize);
        return t;
    }
    int calls = 0;
};
struct NoDevice final : engine::RenderDevice {
    // Ids count up from 1, so no two textures of a test share one.
    engine::TextureId CreateTexture(int, int, const std::uint8_t*) override { return next++; }
    void DestroyTexture(engine::TextureId) override {}
    void Clear(engine::Color) override {}
    void SetClipRect(std::optional<engine::Rect>) override {}
    void DrawTriangles(engine::TextureId, std::span<const engine::RenderVertex>,
                       std::span<const std::uint32_t>) override {}
    float PixelScale() const override { return 1; }
    engine::TextureId next = 1;
};

// Once a match is set up, what it shows only later draws without rasterising anything: each
// grade's word the first time it pops up, and the daily quest's notice when a quest completes.
TEST_F(MatchPanels, GradeWordsAndTheQuestNoticeAreReadyBeforeTheyShow) {
    NoDevice device;
    CountedFonts fonts;
    // Attached before the match opens, so the texts it prepares ahead already go through the
    // counting rasteriser.
    world.Service<engine::SceneRenderer>().Attach(&device, &fonts);
    PlayScreen::Show(true);
    Run(3); // longer than an unused text is kept
    UIPanel* notice = Singleton<GUIManager>::Instance()->GetPanel(UI_PANEL::PopupWarning);
    ASSERT_NE(notice, nullptr) << "made with the match";
    // It has to exist and still be hidden, or the last case below would not test its first
    // showing.
    EXPECT_FALSE(notice->GetGameObject().IsActiveInHierarchy());
    struct Case {
        const char* name;
        std::function<void()> show;
    };
    const Case cases[] = {
        {"a perfect", [&] { Screen().objStateClone->Setup(ObjectPerfect::Perfect); }},
        {"a good", [&] { Screen().objStateClone->Setup(ObjectPerfect::Good); }},
        {"a miss", [&] { Screen().objStateClone->Setup(ObjectPerfect::Miss); }},
        {"the quest notice",
         [] { PopupWarning::Show(GameManager::QuestCompletedNotice, GameManager::QuestCompletedSeconds); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted just before the case and again six frames later, so text rasterised when it
        // first shows would appear as a difference.
        const int before = fonts.calls;
        c.show();
        Run(0.1f);
        EXPECT_EQ(fonts.calls, before);
    }
    // The same object as before, so showing the notice made no second panel.
    EXPECT_EQ(Singleton<GUIManager>::Instance()->GetPanel(UI_PANEL::PopupWarning), notice);
    EXPECT_TRUE(notice->GetGameObject().IsActiveInHierarchy()) << "shown";
    // The device and the fonts are locals and end before the world does, so the renderer has to
    // let go of them here.
    world.Service<engine::SceneRenderer>().Attach(nullptr, nullptr);
}

TEST_F(MatchPanels, TheLastHeartOpensTheLoseScreenOnce) {
    PlayScreen::Show(true);
    MatchHooks::Current().setMaxScore(10);
    EXPECT_EQ(Screen().tally.heart, 4) << "3 hearts of the record and 1 of the gun";
    // The fourth miss takes the last heart. The two after it must not open the screen, log the
    // loss or end the play again, although the heart row counts on to 4 - 6 = -2.
    for (int i = 0; i < 6; ++i) {
        MatchHooks::Current().onMiss();
    }
    EXPECT_EQ(CurrentScreen(), UI_PANEL::LoseScreen);
    EXPECT_EQ(endPlays, (std::vector<bool>{true}));
    EXPECT_EQ(Count("LoseSong"), 1);
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events.back(), "level_engage") << "engagement goes out after the loss's own event";
    EXPECT_EQ(engagements, (std::vector<ProgressHooks::EventParams>{{{"Level", "1"}, {"Result", "Lose"}}}));
    EXPECT_EQ(Screen().tally.score, 0);
    EXPECT_EQ(Screen().hearts->Hearts(), -2);

    // The menu button cannot be pressed for the first 3 s.
    LoseScreen* lose = Panel<LoseScreen>(UI_PANEL::LoseScreen);
    ASSERT_NE(lose, nullptr);
    EXPECT_FALSE(lose->btnClose->interactable);
    // These are 186 frames, just past the 3 seconds in which the button is locked.
    Run(3.1f);
    EXPECT_TRUE(lose->btnClose->interactable);
}

TEST_F(MatchPanels, ContinueKeepsScoreAndRefillsHeartsReplayClearsThem) {
    Context::selectedSong = Vexa_Song::Tutorial; // misses cost hearts but no points
    PlayScreen::Show(true);
    // Three hits of 500 make 1500 points, and the four misses that follow spend all 4 hearts.
    // Misses count as moves too, which gives 3 + 4 = 7.
    for (int i = 0; i < 3; ++i) {
        Screen().OnAddMove(1, 0);
        Screen().OnAddScore(500);
    }
    for (int i = 0; i < 4; ++i) {
        Screen().OnMiss();
    }
    ASSERT_TRUE(Screen().tally.isLose);
    Panel<LoseScreen>(UI_PANEL::LoseScreen)->ButtonContinue();
    EXPECT_EQ(Screen().tally.score, 1500);
    EXPECT_EQ(Screen().tally.perfectCount, 3);
    EXPECT_EQ(Screen().tally.move, 7);
    EXPECT_EQ(Screen().tally.heart, 4);
    EXPECT_FALSE(Screen().tally.isLose);
    EXPECT_EQ(continues, 1);
    EXPECT_EQ(CurrentScreen(), UI_PANEL::PlayScreen);

    // Continue gave back 4 hearts, so losing again takes four more misses.
    for (int i = 0; i < 4; ++i) {
        Screen().OnMiss();
    }
    Panel<LoseScreen>(UI_PANEL::LoseScreen)->ButtonReplay();
    EXPECT_EQ(Screen().tally.score, 0);
    EXPECT_EQ(Screen().tally.move, 0);
    EXPECT_EQ(Screen().tally.heart, 4);
    EXPECT_EQ(starts, 1);
    // The tally is 0 at once, while the text needs time to count to its new value.
    Run(0.6f);
    EXPECT_EQ(Screen().txtScore->GetText(), "0");
}

TEST_F(MatchPanels, TheScoreCountsUpToItsValue) {
    PlayScreen::Show(true);
    Screen().OnAddScore(500);
    // Six frames in, the text must be on its way, strictly between 0 and 500, which a text set in
    // one go would fail.
    Run(0.1f);
    const int midway = std::stoi(Screen().txtScore->GetText());
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 500);
    Run(0.6f);
    EXPECT_EQ(Screen().txtScore->GetText(), "500");
}

TEST_F(MatchPanels, AStoryWeekCarriesScoreAndHeartsAcrossSongs) {
    Context::modePlay = MODE_PLAY::STORY_MODE;
    PlayScreen::Show(true);
    // This makes 4000 points, and 1000 are expected after the miss and the change of opponent. The
    // value is not 0, so the test can tell a carried score from one that was reset.
    for (int i = 0; i < 8; ++i) {
        Screen().OnAddScore(500);
    }
    Screen().OnMiss();
    Context::selectedSong = Vexa_Song::Tutorial; // the week's next song, with its own opponent
    MatchHooks::Current().changeEnemy();
    EXPECT_EQ(Screen().tally.score, 1000);
    EXPECT_EQ(Screen().tally.heart, 3);
    EXPECT_EQ(Screen().tally.move, 1);
    EXPECT_EQ(Screen().currentEnemy, nullptr) << "the tutorial song has no opponent";
}

TEST_F(MatchPanels, EndlessGoalsRaiseTheOpponentsOutfit) {
    Context::modePlay = MODE_PLAY::ENDLESS_MODE;
    PlayScreen::Show(true);
    Screen().SetMaxScore(10);
    std::vector<int> stages;
    // With a maximum of 10 the outfit rises at the third and the sixth hit and then stays at 2,
    // the last one.
    for (int i = 0; i < 10; ++i) {
        Screen().OnAddMove(2, 0);
        stages.push_back(Screen().nextIdleIndexGF);
    }
    EXPECT_EQ(stages, (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2, 2, 2}));
    EXPECT_EQ(Screen().Enemy->stage, 2);
}

// "Reduce flashing": no screen flash when an endless goal is reached.
TEST_F(MatchPanels, ReduceFlashingStopsTheScreenFlash) {
    // The run without the setting proves that the flash can be seen at all; otherwise the run with
    // it would pass even if no flash existed.
    for (const bool reduce : {false, true}) {
        MatchSettings::SetReduceFlashing(reduce);
        Context::modePlay = MODE_PLAY::ENDLESS_MODE;
        PlayScreen::Show(true);
        Screen().SetMaxScore(3);
        engine::Image* flash = Screen().flashFx.Get();
        ASSERT_NE(flash, nullptr);
        // Starts from full transparency, so an alpha above 0.5 can come only from the hit that
        // follows.
        flash->SetColor(flash->GetColor().WithAlpha(0));
        Screen().OnAddMove(2, 0); // the first goal of three
        EXPECT_EQ(flash->GetColor().a > 0.5f, !reduce) << "reduce " << reduce;
        Run(1);
    }
}

TEST_F(MatchPanels, PauseFreezesTimeAndResumeRestoresItBeforeTheTarget) {
    PlayScreen::Show(true);
    Context::isPlaying = true;
    Screen().ButtonPause();
    EXPECT_EQ(world.GetTime().TimeScale(), 0.0f);
    EXPECT_FALSE(Context::isPlaying);
    PopupPause* pause = Panel<PopupPause>(UI_PANEL::PopupPause);
    ASSERT_NE(pause, nullptr);
    Run(0.5f);
    EXPECT_TRUE(pause->GetGameObject().IsActiveInHierarchy()) << "the popup stays while time stands still";
    pause->ButtonResume();
    EXPECT_EQ(world.GetTime().TimeScale(), 1.0f);
    EXPECT_TRUE(Context::isPlaying);
    // Pausing stops time before the target is turned off, and resuming starts time before it is
    // turned on again, so the noted scales are 0 and then 1.
    ASSERT_EQ(targetEvents.size(), 2u);
    EXPECT_EQ(targetEvents[0], (std::pair<bool, float>{false, 0.0f}));
    EXPECT_EQ(targetEvents[1], (std::pair<bool, float>{true, 1.0f}));

    // Gives restart a score to clear; without it the 0 expected below would prove nothing.
    Screen().OnAddScore(500);
    Screen().ButtonPause();
    pause->ButtonRestart();
    EXPECT_EQ(world.GetTime().TimeScale(), 1.0f);
    EXPECT_EQ(Screen().tally.score, 0);
    // Restart ends the play with false, where a loss ends it with true.
    EXPECT_EQ(endPlays, (std::vector<bool>{false}));
    EXPECT_EQ(starts, 1);
}

TEST_F(MatchPanels, AWinIsSavedAtOnceAndTheGoldTriplesOnRequest) {
    PlayScreen::Show(true);
    Screen().SetMaxScore(10);
    // Nine hits out of a possible ten make 4500 points and a ratio of 0.9, the lowest that still
    // earns rank 6 and its letter S.
    for (int i = 0; i < 9; ++i) {
        Screen().OnAddScore(500);
    }
    Screen().OnWin();
    EXPECT_EQ(CurrentScreen(), UI_PANEL::WinScreen);
    WinScreen* win = Panel<WinScreen>(UI_PANEL::WinScreen);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->rank, 6);
    EXPECT_EQ(win->txtRank->GetText(), "S");
    EXPECT_EQ(win->txtPerfect->GetText(), "Perfect:90%");
    EXPECT_EQ(record->ListScoreFreeNormal[1], 4500);
    EXPECT_EQ(record->ListPerfectFreeNormal[1], 6);
    EXPECT_EQ(record->PlayCount, 1);
    // Reads the stored text and not the record in memory, to show that the win was written before
    // any button was pressed.
    const auto saved = engine::Platform::Get().Prefs().GetString("GameData");
    ASSERT_TRUE(saved.has_value());
    EXPECT_NE(saved->find("\"PlayCount\":1"), std::string::npos) << *saved;
    // Engagement is reported last, once the raised win count is saved (it decides the once-only mark).
    EXPECT_EQ(events.back(), "level_engage");
    EXPECT_EQ(engagements, (std::vector<ProgressHooks::EventParams>{{{"Level", "1"}, {"Result", "Win"}}}));
    EXPECT_EQ(win->isUnlockNextSong, false) << "song 2 is locked";

    win->ButtonAds();
    EXPECT_EQ(record->Gold, 3 * (SongReward + GunGold));
    // The gold is paid, so this press returns to the menu at once. The way back that ButtonAds set
    // for 2 seconds later may follow it, which is why at least one return is expected and not
    // exactly one.
    win->ButtonMainMenu();
    EXPECT_EQ(record->Gold, 3 * (SongReward + GunGold)) << "the gold is added once";
    Run(2.1f);
    EXPECT_GE(menuShown, 1);

    // A lower score later keeps the best one.
    PlayScreen::Show(true);
    Screen().SetMaxScore(10);
    // One hit out of ten gives 500 points and a low rank, so both stored bests have to hold
    // against smaller values.
    Screen().OnAddScore(500);
    Screen().OnWin();
    EXPECT_EQ(record->ListScoreFreeNormal[1], 4500);
    EXPECT_EQ(record->ListPerfectFreeNormal[1], 6);
}

TEST_F(MatchPanels, AWinsGoldAndCountStopAtTheirLimits) {
    constexpr int Max = std::numeric_limits<int>::max();
    // Just 10 more gold fit into an int, so the 450 of the tripled win has to stop at the limit.
    // The win count starts at its limit already.
    record->Gold = Max - 10;
    record->PlayCount = Max;
    record->IsShowRate = true;
    PlayScreen::Show(true);
    Screen().SetMaxScore(10);
    Screen().OnAddScore(500);
    Screen().OnWin();
    WinScreen* win = Panel<WinScreen>(UI_PANEL::WinScreen);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(record->PlayCount, Max);
    win->ButtonAds();
    EXPECT_EQ(record->Gold, Max) << "the tripled gold fills the purse, it does not wrap";
    const auto saved = engine::Platform::Get().Prefs().GetString("GameData");
    ASSERT_TRUE(saved.has_value());
    EXPECT_NE(saved->find("\"Gold\":2147483647,"), std::string::npos) << *saved;
    EXPECT_NE(saved->find("\"PlayCount\":2147483647,"), std::string::npos) << *saved;
}

TEST_F(MatchPanels, ACountdownImageClosesAfterItsTime) {
    // Type 3 is the last step of the countdown. The first 18 frames, 0.3 s, lie inside its 0.4 s;
    // 12 more make 0.5 s, past its end.
    MatchHooks::Current().showCountdown(3, 0.4f);
    PopupStart* popup = Panel<PopupStart>(UI_PANEL::PopupStart);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->txt->GetText(), "GO!");
    Run(0.3f);
    EXPECT_TRUE(popup->GetGameObject().IsActiveInHierarchy());
    Run(0.2f);
    EXPECT_FALSE(popup->GetGameObject().IsActiveInHierarchy());
}

/// An upright box in design pixels (y down).
struct Box {
    // The limits start the wrong way round, so the first point added sets all four sides. lowest()
    // is needed because min() is the smallest positive float, which would hold right and bottom
    // above zero.
    float left = std::numeric_limits<float>::max();
    float top = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    float bottom = std::numeric_limits<float>::lowest();

    void Add(engine::Vector2 p) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // Two opposite corners are enough for an upright box. The box given must hold a point, since
    // the corners of an empty one are the float limits and would stretch this one over everything.
    void Add(const Box& b) {
        Add(engine::Vector2{b.left, b.top});
        Add(engine::Vector2{b.right, b.bottom});
    }
    // One axis is enough to tell, because adding a point sets both.
    bool Empty() const { return left > right; }
    std::string Text() const {
        return "x " + std::to_string(left) + ".." + std::to_string(right) + ", y " + std::to_string(top) +
               ".." + std::to_string(bottom);
    }
};

// The match screen over the shipped catalogue, for where it draws the characters against its header.
class MatchStageLayout : public MatchPanels {
protected:
    // Runs once, before the first test of the suite. If loading fails, shipped stays empty, which
    // SetUp checks.
    static void SetUpTestSuite() {
        CatalogueLoadResult loaded = LoadCatalogue(LANEFIRE_SOURCE_DIR "/assets");
        ASSERT_TRUE(loaded) << loaded.error;
        shipped = std::move(*loaded.catalogue);
    }
    ContentCatalogue Lists() const override { return shipped ? *shipped : Catalogue(); }

    void SetUp() override {
        ASSERT_TRUE(shipped.has_value());
        // The base reads Lists() in here, so the check of shipped has to come before it, and the
        // record can be changed only after it.
        MatchPanels::SetUp();
        record->ListUnlockSong.assign(shipped->Songs.size(), true);
        PlayScreen::Show(true);
        screen = PlayScreen::Instance.Get();
        ASSERT_NE(screen, nullptr);
        // Gives the new screen one frame before a test measures it.
        world.Step(1.0 / 60.0);
    }

    /// Where the rectangle of the object at `path` below the screen lies on the screen, drawn or not.
    std::optional<Box> RectOf(const std::string& path) {
        // A path that leads nowhere, an object without a RectTransform and one without a canvas
        // all end in no box, so the test can report a missing part instead of crashing.
        engine::Transform* t = screen->GetTransform().Find(path);
        auto* rt = dynamic_cast<engine::RectTransform*>(t);
        const engine::Canvas* canvas = rt ? engine::UiStateOf(rt->GetGameObject()).canvas : nullptr;
        if (!canvas) {
            return std::nullopt;
        }
        // The rectangle goes from its own space to the world and from there through the canvas to
        // the screen, in that order.
        const engine::Rect r =
            engine::ScreenBounds(rt->GetRect(), engine::LocalToWorld(*rt).Then(canvas->WorldToScreen()));
        Box box;
        box.Add(engine::Vector2{r.x, r.y});
        box.Add(engine::Vector2{r.XMax(), r.YMax()});
        return box;
    }

    /// How the UI walk maps `view`'s mesh to the screen; none when it is not drawn.
    std::optional<engine::Affine2> DrawnAt(const engine::SkeletonGraphic& view) {
        std::vector<engine::UiNode> nodes;
        engine::CollectUiNodes(world, nodes);
        for (const engine::UiNode& node : nodes) {
            // The view is found by the address of its mesh, so the transform returned is the one
            // the UI walk worked out itself and not a second calculation that could differ.
            if (node.mesh == static_cast<const engine::CanvasMesh*>(&view)) {
                return node.toScreen;
            }
        }
        return std::nullopt;
    }

    /// Where `view` draws every pose it takes: each of its singing, idle and sad animations,
    /// looped over a whole cycle in twelve steps. Empty when it is not drawn.
    Box EveryPose(engine::SkeletonGraphic& view) {
        Box all;
        // The caller has just swapped the character or its skeleton, so a frame passes before the
        // view is looked up.
        world.Step(1.0 / 60.0);
        const std::optional<engine::Affine2> toScreen = DrawnAt(view); // the poses move bones, not the view
        if (!toScreen) {
            return all;
        }
        for (const char* name : {"idle", "ooo", "aaa", "eee", "iii", "sad"}) {
            const engine::Animation* anim = view.skeletonData->FindAnimation(name);
            // Not every skeleton needs all six animations; a name it lacks is skipped.
            if (!anim) {
                continue;
            }
            view.GetAnimationState().SetAnimation(0, name, true);
            const int steps = 12;
            for (int i = 0; i < steps; ++i) {
                // A cycle of 1.2 s is sampled every 0.1 s. An animation of length 0 is treated as
                // one frame long, so time still moves on by 1/720 s a step.
                world.Step(std::max(anim->duration, 1.0f / 60.0f) / steps);
                Box pose;
                for (const engine::MeshVertex& v : view.GetMesh().vertices) {
                    // Fully transparent vertices belong to the mesh but cannot be seen, so they
                    // must not widen the box.
                    if (v.color.a > 0) {
                        pose.Add(toScreen->Apply(v.position));
                    }
                }
                EXPECT_FALSE(pose.Empty()) << name << " draws nothing";
                all.Add(pose);
            }
        }
        return all;
    }

    static engine::SkeletonGraphic& ViewOf(Character& c) {
        engine::SkeletonGraphic* view = c.skeleton.Get();
        EXPECT_NE(view, nullptr);
        return *view;
    }

    // Lives as long as the suite, so the plain pointers that the test cases take from it stay
    // valid.
    static inline std::optional<ContentCatalogue> shipped;
    PlayScreen* screen = nullptr;
};

// Who stands where: one case for each character of the catalogue in each place it can take on
// the stage, each boyfriend skin as the player and each girlfriend skin in the middle.
TEST_F(MatchStageLayout, EveryCharacterStandsBetweenTheHeaderAndTheLanes) {
    const std::optional<Box> header = RectOf("Top");
    const std::optional<Box> progress = RectOf("Progress/Bar");
    const std::optional<Box> pause = RectOf("ButtonPause");
    const std::optional<Box> stage = RectOf("Stage");
    ASSERT_TRUE(header && progress && pause && stage)
        << "the header, progress bar, pause button or stage is gone";
    // y grows downwards, so the largest value is the part that hangs lowest, and heads have to
    // stay clear of that one.
    const float headerBottom = std::max({header->bottom, progress->bottom, pause->bottom});
    EXPECT_LT(header->bottom, stage->bottom) << "the header: " << header->Text();

    struct Case {
        std::string who;
        std::function<engine::SkeletonGraphic*()> show;
    };
    std::vector<Case> cases;
    for (const auto& character : shipped->Characters) {
        if (!character->SkeletonData) {
            continue;
        }
        // The cases run after this loop has ended, so they copy the plain pointer and do not refer
        // to the loop variable.
        const CharacterConfig* cfg = character.get();
        const std::string name = std::string(ToString(cfg->ID));
        // A character that can be dated is tried in outfits 0, 1 and 2. Any other gets a single
        // case and passes -1 in place of an outfit.
        const int stages = cfg->CanDate ? 3 : 1;
        for (int outfit = 0; outfit < stages; ++outfit) {
            cases.push_back(
                {name + " as the opponent, outfit " + std::to_string(outfit), [this, cfg, outfit] {
                     screen->Enemy->GetGameObject().SetActive(true);
                     screen->Enemy->Init(cfg, 1, cfg->CanDate ? outfit : -1);
                     return &ViewOf(*screen->Enemy);
                 }});
        }
        cases.push_back({name + " as the player", [this, cfg] {
                             screen->Player->Init(cfg, -1, -1);
                             return &ViewOf(*screen->Player);
                         }});
    }
    const CharacterConfig* boyfriend = Singleton<ConfigManager>::Instance()->GetCharacter(Vexa_Character::BF);
    ASSERT_NE(boyfriend, nullptr);
    for (const auto& skin : shipped->Skins) {
        const SkinConfig* s = skin.get();
        const std::string name = std::string(ToString(s->ID));
        if (s->Type == Vexa_SkinType::BF) {
            cases.push_back({name + " as the player", [this, s, boyfriend] {
                                 // Init is not handed a skin, so the choice goes in through the
                                 // record and has to be there before the call.
                                 record->CurrentBF = s->ID;
                                 screen->Player->Init(boyfriend, 1, -1);
                                 return &ViewOf(*screen->Player);
                             }});
        } else {
            cases.push_back({name + " as the girlfriend", [this, s] {
                                 // Here the view is changed directly, without a Character in
                                 // between: its old state is cleared, the skin's skeleton is set,
                                 // and only then is it initialised again.
                                 engine::SkeletonGraphic* gf = screen->skeGirlfriend.Get();
                                 gf->GetGameObject().SetActive(true);
                                 gf->ClearState();
                                 gf->SetSkeletonData(s->SkeletonData);
                                 gf->Initialize(true);
                                 return gf;
                             }});
        }
    }

    for (const Case& c : cases) {
        // The cases run one after another on the same screen, so the trace is what tells which
        // figure a failure belongs to.
        SCOPED_TRACE(c.who);
        engine::SkeletonGraphic* view = c.show();
        ASSERT_NE(view, nullptr);
        const Box drawn = EveryPose(*view);
        // An empty box would pass all four checks below, because its limits lie the wrong way
        // round. A figure that is not drawn therefore has to stop the test here.
        ASSERT_FALSE(drawn.Empty());
        EXPECT_GE(drawn.top, headerBottom)
            << "the head reaches into the header (its bottom at y " << headerBottom << "): " << drawn.Text();
        EXPECT_LE(drawn.bottom, stage->bottom)
            << "the feet reach below the stage, into the lanes (it ends at y " << stage->bottom
            << "): " << drawn.Text();
        EXPECT_GE(drawn.left, 0) << drawn.Text();
        EXPECT_LE(drawn.right, engine::DesignWidth) << drawn.Text();
    }
}

} // namespace
} // namespace game
