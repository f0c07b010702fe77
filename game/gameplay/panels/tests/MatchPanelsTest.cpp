// The match panels made from their templates by the GUI manager, driven as a match drives them.
#include "game/content/ConfigManager.h"
#include "game/core/Context.h"
#include "game/core/EventGlobalManager.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/MatchHooks.h"
#include "game/gameplay/MatchSettings.h"
#include "game/gameplay/RegisterGameplayComponents.h"
#include "game/gameplay/ObjectPerfect.h"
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

#include "engine/object/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SimulatedClocks.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <limits>

namespace game {
namespace {

constexpr int SongReward = 120;
constexpr int GunGold = 30;

class MatchPanels : public ::testing::Test {
protected:
    MatchPanels() : timeline(std::chrono::sys_days{std::chrono::year{2026} / 6 / 15}) {}

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "lanefire-panels-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        engine::Platform::Install(engine::Platform::CreateHeadless(dir, timeline));
        MatchHooks::Current() = {};
        MenuRoutes::Current() = {};
        ProgressHooks::Current() = {};
        ProgressHooks::Current().logEvent = [this](const std::string& name,
                                                   const ProgressHooks::EventParams& params) {
            events.push_back(name);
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
        RegisterMatchPanelComponents();
        world.CreateScene("Gameplay");
        world.CreateObject("Catalogue").AddComponent<ConfigManager>(Catalogue());
        GameManager& manager = world.CreateObject("Progress").AddComponent<GameManager>();
        manager.SetEnabled(false); // the record below stands in for the start-up's
        manager.Data.emplace();
        GameData& data = *manager.Data;
        data.CurrentGun = Vexa_Gun::Default;
        data.ListUnlockSong = {true, true, false};
        for (auto* list : {&data.ListScoreFreeNormal, &data.ListPerfectFreeNormal, &data.ListScoreStoryNormal,
                           &data.ListPerfectStoryNormal}) {
            list->assign(3, 0);
        }
        record = &data;
        const std::string errors =
            Singleton<GUIManager>::Instance()->LoadTemplates(LANEFIRE_SOURCE_DIR "/assets");
        for (const char* mine : {"PlayScreen", "WinScreen", "LoseScreen", "PopupPause", "PopupStart"}) {
            EXPECT_EQ(errors.find(std::string("panels/") + mine), std::string::npos) << errors;
        }
        EventGlobalManager& hub = *Singleton<EventGlobalManager>::Instance();
        hub.OnEndPlay.AddListener(this, [this](bool pause) { endPlays.push_back(pause); });
        hub.OnActiveTarget.AddListener(this, [this](bool on) {
            targetEvents.push_back({on, world.GetTime().TimeScale()});
        });
        hub.OnContinue.AddListener(this, [this] { ++continues; });
        hub.OnStartPlay.AddListener(this, [this] { ++starts; });
    }

    void TearDown() override {
        engine::Platform::Install(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    static ContentCatalogue Catalogue() {
        ContentCatalogue lists;
        for (int i = 0; i < 3; ++i) {
            auto song = std::make_shared<SongConfig>();
            song->ID = static_cast<Vexa_Song>(i);
            song->Enemy = Vexa_Character::Marlo;
            song->Datas.resize(3);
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
        t.fill = engine::Bitmap(static_cast<int>(r.text.size()) * r.pixelSize / 2 + 1, r.pixelSize);
        return t;
    }
    int calls = 0;
};
struct NoDevice final : engine::RenderDevice {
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
    world.Service<engine::SceneRenderer>().Attach(&device, &fonts);
    PlayScreen::Show(true);
    Run(3); // longer than an unused text is kept
    UIPanel* notice = Singleton<GUIManager>::Instance()->GetPanel(UI_PANEL::PopupWarning);
    ASSERT_NE(notice, nullptr) << "made with the match";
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
        const int before = fonts.calls;
        c.show();
        Run(0.1f);
        EXPECT_EQ(fonts.calls, before);
    }
    EXPECT_EQ(Singleton<GUIManager>::Instance()->GetPanel(UI_PANEL::PopupWarning), notice);
    EXPECT_TRUE(notice->GetGameObject().IsActiveInHierarchy()) << "shown";
    world.Service<engine::SceneRenderer>().Attach(nullptr, nullptr);
}

TEST_F(MatchPanels, TheLastHeartOpensTheLoseScreenOnce) {
    PlayScreen::Show(true);
    MatchHooks::Current().setMaxScore(10);
    EXPECT_EQ(Screen().tally.heart, 4) << "3 hearts of the record and 1 of the gun";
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
    Run(3.1f);
    EXPECT_TRUE(lose->btnClose->interactable);
}

TEST_F(MatchPanels, ContinueKeepsScoreAndRefillsHeartsReplayClearsThem) {
    Context::selectedSong = Vexa_Song::Tutorial; // misses cost hearts but no points
    PlayScreen::Show(true);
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

    for (int i = 0; i < 4; ++i) {
        Screen().OnMiss();
    }
    Panel<LoseScreen>(UI_PANEL::LoseScreen)->ButtonReplay();
    EXPECT_EQ(Screen().tally.score, 0);
    EXPECT_EQ(Screen().tally.move, 0);
    EXPECT_EQ(Screen().tally.heart, 4);
    EXPECT_EQ(starts, 1);
    Run(0.6f);
    EXPECT_EQ(Screen().txtScore->GetText(), "0");
}

TEST_F(MatchPanels, TheScoreCountsUpToItsValue) {
    PlayScreen::Show(true);
    Screen().OnAddScore(500);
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
    for (int i = 0; i < 10; ++i) {
        Screen().OnAddMove(2, 0);
        stages.push_back(Screen().nextIdleIndexGF);
    }
    EXPECT_EQ(stages, (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2, 2, 2}));
    EXPECT_EQ(Screen().Enemy->stage, 2);
}

// "Reduce flashing": no screen flash when an endless goal is reached.
TEST_F(MatchPanels, ReduceFlashingStopsTheScreenFlash) {
    for (const bool reduce : {false, true}) {
        MatchSettings::SetReduceFlashing(reduce);
        Context::modePlay = MODE_PLAY::ENDLESS_MODE;
        PlayScreen::Show(true);
        Screen().SetMaxScore(3);
        engine::Image* flash = Screen().flashFx.Get();
        ASSERT_NE(flash, nullptr);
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
    ASSERT_EQ(targetEvents.size(), 2u);
    EXPECT_EQ(targetEvents[0], (std::pair<bool, float>{false, 0.0f}));
    EXPECT_EQ(targetEvents[1], (std::pair<bool, float>{true, 1.0f}));

    Screen().OnAddScore(500);
    Screen().ButtonPause();
    pause->ButtonRestart();
    EXPECT_EQ(world.GetTime().TimeScale(), 1.0f);
    EXPECT_EQ(Screen().tally.score, 0);
    EXPECT_EQ(endPlays, (std::vector<bool>{false}));
    EXPECT_EQ(starts, 1);
}

TEST_F(MatchPanels, AWinIsSavedAtOnceAndTheGoldTriplesOnRequest) {
    PlayScreen::Show(true);
    Screen().SetMaxScore(10);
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
    const auto saved = engine::Platform::Get().Prefs().GetString("GameData");
    ASSERT_TRUE(saved.has_value());
    EXPECT_NE(saved->find("\"PlayCount\":1"), std::string::npos) << *saved;
    // Engagement is reported last, once the raised win count is saved (it decides the once-only mark).
    EXPECT_EQ(events.back(), "level_engage");
    EXPECT_EQ(engagements, (std::vector<ProgressHooks::EventParams>{{{"Level", "1"}, {"Result", "Win"}}}));
    EXPECT_EQ(win->isUnlockNextSong, false) << "song 2 is locked";

    win->ButtonAds();
    EXPECT_EQ(record->Gold, 3 * (SongReward + GunGold));
    win->ButtonMainMenu();
    EXPECT_EQ(record->Gold, 3 * (SongReward + GunGold)) << "the gold is added once";
    Run(2.1f);
    EXPECT_GE(menuShown, 1);

    // A lower score later keeps the best one.
    PlayScreen::Show(true);
    Screen().SetMaxScore(10);
    Screen().OnAddScore(500);
    Screen().OnWin();
    EXPECT_EQ(record->ListScoreFreeNormal[1], 4500);
    EXPECT_EQ(record->ListPerfectFreeNormal[1], 6);
}

TEST_F(MatchPanels, AWinsGoldAndCountStopAtTheirLimits) {
    constexpr int Max = std::numeric_limits<int>::max();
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
    MatchHooks::Current().showCountdown(3, 0.4f);
    PopupStart* popup = Panel<PopupStart>(UI_PANEL::PopupStart);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->txt->GetText(), "GO!");
    Run(0.3f);
    EXPECT_TRUE(popup->GetGameObject().IsActiveInHierarchy());
    Run(0.2f);
    EXPECT_FALSE(popup->GetGameObject().IsActiveInHierarchy());
}

} // namespace
} // namespace game
