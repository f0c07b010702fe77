/*
 * Gives each test a fresh world in which the dating panels run without a window. SetUp clears the
 * shared hooks and context, installs the platform, registers the components, fills the catalogue
 * and the player record, and loads the templates last. A test then edits the record, shows a
 * panel, lets time pass with Run and reads the outcome through Shown, Skin, Saved and the panel
 * lookups. TearDown takes down what outlives the fixture object: the routes, the platform and the
 * save directory.
 */
#pragma once

// A world with the GUI manager and every panel template of the real assets folder, a small
// catalogue of real characters (three to date, two that cannot be), one song against Marlo for a
// match, a player record and a headless platform whose clocks move with the frames.

#include "game/content/ConfigManager.h"
#include "game/core/Context.h"
#include "game/gameplay/AudioAssistant.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/MatchHooks.h"
#include "game/gameplay/RegisterGameplayComponents.h"
#include "game/gameplay/panels/MenuRoutes.h"
#include "game/gameplay/panels/RegisterMatchPanelComponents.h"
#include "game/progress/GameManager.h"
#include "game/progress/ProgressHooks.h"
#include "game/screens/dating/RegisterDatingComponents.h"
#include "game/ui/GUIManager.h"
#include "game/ui/RegisterUiComponents.h"
#include "game/ui/UIPanel.h"
#include "game/ui/UiRoutes.h"

#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SimulatedClocks.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace game::testing {

class DatingTest : public ::testing::Test {
protected:
    // A fixed starting time, so anything that reads the clock behaves the same on every run.
    DatingTest()
        : timeline(std::chrono::sys_days{std::chrono::year{2026} / 4 / 2} + std::chrono::hours(10)) {}

    // The order matters. The routes are emptied before the components are registered, because
    // RegisterDatingComponents installs showDate and a later reset would wipe it; the templates
    // load after all registrations, because they are built from the registered types.
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "lanefire-dating-XXXXXX").string();
        // mkdtemp replaces the six X's inside the string itself, so the directory name is taken
        // from pattern only afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        engine::Platform::Install(engine::Platform::CreateHeadless(dir, timeline));
        // The hooks and routes are shared by the whole process, so whatever an earlier test left
        // in them has to go.
        ProgressHooks::Current() = {};
        MatchHooks::Current() = {};
        MenuRoutes::Current() = {};
        MenuRoutes::Current().showFreePlay = [](bool) {};
        UiRoutes::Current().showMainScreen = [this] { ++mainScreenShown; };
        AudioAssistant::mixBuffer.clear();
        Context::modePlay = MODE_PLAY::FREE_PLAY;
        Context::selectedSong = Vexa_Song::Tutorial;
        Context::selectedWeek = Vexa_Week::Week0;
        Context::selectedDiff = Difficult::NORMAL;

        RegisterUiComponents();
        RegisterGameplayComponents();
        RegisterMatchPanelComponents();
        RegisterDatingComponents();
        world.CreateScene("Gameplay");
        world.Service<engine::EventSystem>();
        world.CreateObject("Catalogue").AddComponent<ConfigManager>(Catalogue());
        GameManager& manager = world.CreateObject("Progress").AddComponent<GameManager>();
        manager.SetEnabled(false); // the record below stands in for the start-up's
        // The record lives inside the manager, and the pointer kept in record holds only while the
        // manager exists and Data is not filled anew.
        GameData& data = manager.Data.emplace();
        // This list and the four below have one element each, matching the single song of the
        // catalogue.
        data.ListUnlockSong = {true};
        for (auto* list : {&data.ListScoreFreeNormal, &data.ListPerfectFreeNormal, &data.ListScoreFreeHard,
                           &data.ListPerfectFreeHard}) {
            list->assign(1, 0);
        }
        record = &data;
        // All templates are loaded, though only some component types are registered, so errors
        // about other panels are expected. Only an error that names one of the three dating
        // templates fails the test.
        const std::string errors =
            Singleton<GUIManager>::Instance()->LoadTemplates(LANEFIRE_SOURCE_DIR "/assets");
        for (const char* mine : {"panels/DateScreen", "panels/PopupDate", "prefabs/DateSkinItem"}) {
            EXPECT_EQ(errors.find(mine), std::string::npos) << errors;
        }
    }

    void TearDown() override {
        // The main screen route captures this fixture, so it must not outlive it.
        UiRoutes::Current() = {};
        MenuRoutes::Current() = {};
        engine::Platform::Install(nullptr);
        // With an error code remove_all reports failure instead of throwing; a directory left
        // behind does not fail a test.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // Loads the real assets, so the skin names the tests compare are those of the shipped
    // skeletons.
    static std::shared_ptr<const engine::SkeletonData> Art(const std::string& file) {
        engine::SkeletonLoadResult loaded = engine::LoadSkeletonFile(LANEFIRE_SOURCE_DIR "/assets/" + file);
        EXPECT_TRUE(loaded) << loaded.error;
        return loaded.data;
    }

    /// Marlo, Juniper and Nyx can be dated; GF and Brass cannot (Brass is listed between them).
    static ContentCatalogue Catalogue() {
        ContentCatalogue lists;
        auto add = [&lists](Vexa_Character id, bool canDate) {
            auto c = std::make_shared<CharacterConfig>();
            const std::string name(ToString(id));
            c->ID = id;
            c->CanDate = canDate;
            c->SkeletonData = Art("skeletons/characters/" + name + ".json");
            c->BG = Art("backgrounds/dates/" + name + ".json");
            lists.Characters.push_back(c);
        };
        // The order is part of the tests: it sets the charIndex of each datable character, and
        // Brass in the middle proves that the arrows skip him.
        add(Vexa_Character::GF, false);
        add(Vexa_Character::Marlo, true);
        add(Vexa_Character::Brass, false);
        add(Vexa_Character::Juniper, true);
        add(Vexa_Character::Nyx, true);
        auto song = std::make_shared<SongConfig>();
        song->ID = Vexa_Song::Tutorial;
        song->Enemy = Vexa_Character::Marlo;
        song->Datas.resize(3);
        song->Datas[1].Reward = 100;
        song->Datas[2].Reward = 150;
        lists.Songs.push_back(song);
        auto week = std::make_shared<WeekConfig>();
        week->ListSongs = {Vexa_Song::Tutorial};
        lists.Weeks.push_back(week);
        lists.Guns.push_back(std::make_shared<GunConfig>());
        return lists;
    }

    /// Runs frames for `seconds` of game time; the clocks move with them.
    void Run(double seconds) {
        // Rounds to whole frames at 60 per second: 0.4 s gives 24 and 0.25 s gives 15.
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            // The clocks move first, so a step already sees the time of its own frame.
            timeline.Advance(1.0 / 60.0);
            world.Step(1.0 / 60.0);
        }
    }
    // Null if the manager has no such panel or it is of another type. The panel found need not be
    // open; ask IsOpen for that.
    template <class T> T* Panel(UI_PANEL id) {
        return dynamic_cast<T*>(Singleton<GUIManager>::Instance()->GetPanel(id));
    }
    // Covers popups only, and a listed popup must also be active. Full screens are asked for
    // through CurrentScreen.
    bool IsOpen(UI_PANEL id) const {
        for (const auto& p : Singleton<GUIManager>::Instance()->ShowingPopups()) {
            if (p && p->GetID() == id && p->GetGameObject().IsActiveInHierarchy()) {
                return true;
            }
        }
        return false;
    }
    UI_PANEL CurrentScreen() const {
        UIPanel* screen = Singleton<GUIManager>::Instance()->GetCurrentScreen();
        return screen ? screen->GetID() : UI_PANEL::NONE;
    }
    /// The stored save document, or empty.
    std::string Saved() const { return engine::Platform::Get().Prefs().GetString("GameData").value_or(""); }
    const CharacterConfig* Config(Vexa_Character id) const {
        return Singleton<ConfigManager>::Instance()->GetCharacter(id);
    }

    // In all three overloads a hidden parent makes the object hidden, and null counts as hidden.
    // An EXPECT_FALSE on Shown therefore also passes when a part is not bound.
    static bool Shown(const engine::GameObject* go) { return go && go->IsActiveInHierarchy(); }
    static bool Shown(const engine::Component* c) { return c && c->GetGameObject().IsActiveInHierarchy(); }
    template <class T> static bool Shown(const engine::Handle<T>& h) { return Shown(h.Get()); }
    // Calls the listeners directly, without a pointer event, so a button covered by another panel
    // would still respond. A failed ASSERT leaves only this function; the calling test goes on.
    static void Click(engine::Button* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->interactable) << button->GetGameObject().name << " is not interactable";
        ASSERT_TRUE(button->GetGameObject().IsActiveInHierarchy())
            << button->GetGameObject().name << " is hidden";
        button->onClick.Invoke();
    }
    /// The skin the character view wears now.
    static std::string Skin(const Character& view) {
        const engine::Skin* skin = view.skeleton ? view.skeleton->GetSkeleton().GetSkin() : nullptr;
        return skin ? skin->name : "";
    }

    // Members are destroyed in reverse order, so the world goes before the timeline and the
    // directory declared above it.
    engine::SimulatedTimeline timeline;
    std::filesystem::path dir;
    engine::World world;
    GameData* record = nullptr;
    int mainScreenShown = 0;
};

} // namespace game::testing
