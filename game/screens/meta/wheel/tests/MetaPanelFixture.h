#pragma once

// A world with the GUI manager, every panel template of the real assets folder, a player record
// and a headless platform whose clocks move with the frames, as in a headless run.

#include "game/content/ConfigManager.h"
#include "game/core/EventGlobalManager.h"
#include "game/gameplay/RegisterGameplayComponents.h"
#include "game/gameplay/panels/MenuRoutes.h"
#include "game/gameplay/panels/RegisterMatchPanelComponents.h"
#include "game/progress/GameManager.h"
#include "game/progress/ProgressHooks.h"
#include "game/screens/meta/MetaRoutes.h"
#include "game/screens/meta/wheel/RegisterWheelComponents.h"
#include "game/ui/GUIManager.h"
#include "game/ui/RegisterUiComponents.h"
#include "game/ui/UIPanel.h"

#include "engine/object/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SimulatedClocks.h"
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace game::testing {

class MetaPanelTest : public ::testing::Test {
protected:
    MetaPanelTest()
        : timeline(std::chrono::sys_days{std::chrono::year{2026} / 3 / 14} + std::chrono::hours(9)) {}

    /// Registers the panel components of the module under test besides the wheel's; returns the
    /// template files of those panels, which must load cleanly.
    virtual std::vector<std::string> RegisterPanels() { return {}; }

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "lanefire-meta-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        engine::Platform::Install(engine::Platform::CreateHeadless(dir, timeline));
        ProgressHooks::Current() = {};
        MetaRoutes::Current() = {};
        MenuRoutes::Current() = {};
        ProgressHooks::Current().showWarning = [this](const std::string& text, float) {
            warnings.push_back(text);
        };

        RegisterUiComponents();
        RegisterGameplayComponents();
        RegisterMatchPanelComponents();
        RegisterWheelComponents();
        std::vector<std::string> mine = RegisterPanels();
        mine.insert(mine.end(), {"PopupLuckyWheel.json", "PopupLuckyWheelReward.json"});
        world.CreateScene("Gameplay");
        world.Service<engine::EventSystem>();
        ContentCatalogue lists;
        auto spin = std::make_shared<QuestConfig>();
        spin->ID = Vexa_DailyQuest::SpinWheel;
        spin->Require = 3;
        spin->GoldReward = 100;
        lists.Quests.push_back(spin);
        // One song and the default gun, for the panels that pay for a won match.
        auto song = std::make_shared<SongConfig>();
        song->Datas.resize(3);
        song->Datas[1].Reward = 100;
        lists.Songs.push_back(song);
        lists.Guns.push_back(std::make_shared<GunConfig>());
        world.CreateObject("Catalogue").AddComponent<ConfigManager>(std::move(lists));
        GameManager& manager = world.CreateObject("Progress").AddComponent<GameManager>();
        manager.SetEnabled(false); // the record below stands in for the start-up's
        manager.Data.emplace();
        record = &*manager.Data;
        const std::string errors =
            Singleton<GUIManager>::Instance()->LoadTemplates(LANEFIRE_SOURCE_DIR "/assets");
        for (const std::string& file : mine) {
            EXPECT_EQ(errors.find("panels/" + file), std::string::npos) << errors;
        }
        EventGlobalManager& hub = *Singleton<EventGlobalManager>::Instance();
        hub.OnUpdateGold.AddListener(this, [this] { events.push_back("gold"); });
        hub.OnUpdateLife.AddListener(this, [this] { events.push_back("life"); });
        hub.OnUpdateSoundMusic.AddListener(this, [this](Setting s) { levels.push_back(s); });
    }

    void TearDown() override {
        engine::Platform::Install(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    /// Runs frames for `seconds` of game time; the clocks move with them.
    void Run(double seconds) {
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            timeline.Advance(1.0 / 60.0);
            world.Step(1.0 / 60.0);
        }
    }
    DateTime Now() const { return DateTime::FromTimePoint(timeline.UnbiasedNow()); }

    template <class T> T* Panel(UI_PANEL id) {
        return dynamic_cast<T*>(Singleton<GUIManager>::Instance()->GetPanel(id));
    }
    /// The open popups, bottom to top.
    std::vector<UI_PANEL> Popups() const {
        std::vector<UI_PANEL> ids;
        for (const auto& p : Singleton<GUIManager>::Instance()->ShowingPopups()) {
            if (p && p->GetGameObject().IsActiveInHierarchy()) {
                ids.push_back(p->GetID());
            }
        }
        return ids;
    }
    bool IsOpen(UI_PANEL id) const {
        const std::vector<UI_PANEL> open = Popups();
        return std::find(open.begin(), open.end(), id) != open.end();
    }
    /// The stored save document, or empty.
    std::string Saved() const { return engine::Platform::Get().Prefs().GetString("GameData").value_or(""); }

    engine::SimulatedTimeline timeline;
    std::filesystem::path dir;
    engine::World world;
    GameData* record = nullptr;
    std::vector<std::string> warnings;
    std::vector<std::string> events;
    std::vector<Setting> levels;
};

} // namespace game::testing
