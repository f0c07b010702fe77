/*
 * Builds a small headless game for each test and gives the tests short ways to open a shop, press
 * its buttons and read back what the player would see. SetUp installs the platform and clears the
 * process-wide hooks, registers the component types, creates the catalogue and the player record,
 * and loads the panel templates last; TearDown takes the global parts down again. The hooks write
 * into the fixture's own event list and counter, so tests check side effects there. Time moves in
 * fixed frames through Run, which a test calls before it checks anything that needs frames to
 * happen.
 */
#pragma once

// A world with the GUI manager, every panel template of the real assets folder, a small catalogue
// of guns and skins (two of them with their real skeletons) and a player record, as the shops see
// them in a run.

#include "game/content/ConfigManager.h"
#include "game/core/EnumText.h"
#include "game/core/EventGlobalManager.h"
#include "game/gameplay/AudioAssistant.h"
#include "game/gameplay/panels/MenuRoutes.h"
#include "game/progress/Database.h"
#include "game/progress/GameManager.h"
#include "game/progress/ProgressHooks.h"
#include "game/screens/ScreenRoutes.h"
#include "game/screens/shop/GunShopItem.h"
#include "game/screens/shop/GunShopScreen.h"
#include "game/screens/shop/RegisterShopComponents.h"
#include "game/screens/shop/ShopActions.h"
#include "game/screens/shop/ShopScreen.h"
#include "game/screens/shop/SkinShopItem.h"
#include "game/screens/shop/SkinShopScreen.h"
#include "game/ui/GUIManager.h"
#include "game/ui/PopupWarning.h"
#include "game/ui/RegisterUiComponents.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SimulatedClocks.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace game::testing {

/// One analytics event as logged.
struct LoggedEvent {
    std::string name;
    ProgressHooks::EventParams params;
    // Lets a test compare the whole log with an expected list in one EXPECT_EQ, which catches
    // extra events as well as missing ones.
    bool operator==(const LoggedEvent&) const = default;
};

class ShopTest : public ::testing::Test {
protected:
    // A fixed start moment makes everything that reads the clock repeat exactly from run to run.
    ShopTest() : timeline(std::chrono::sys_days{std::chrono::year{2026} / 3 / 14} + std::chrono::hours(9)) {}

    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the pattern must be a writable string;
        // afterwards it holds the real directory name.
        std::string pattern = (std::filesystem::temp_directory_path() / "lanefire-shop-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // Each test gets its own new directory and the simulated clock, so a save written by one
        // test is not found by the next.
        engine::Platform::Install(engine::Platform::CreateHeadless(dir, timeline));
        // The hooks are shared by the whole process; assigning an empty set drops whatever an
        // earlier test left before this one installs its own.
        ProgressHooks::Current() = {};
        // The lambda captures this fixture, so it must not outlive it; TearDown clears the hooks
        // for that reason.
        ProgressHooks::Current().logEvent = [this](const std::string& name,
                                                   const ProgressHooks::EventParams& p) {
            logged.push_back({name, p});
        };
        MenuRoutes::Current() = {};
        MenuRoutes::Current().showMainScreen = [this] { ++mainScreenShown; };
        ScreenRoutes::Current() = {};
        AudioAssistant::mixBuffer.clear();

        // The component types have to be known to the registry before LoadTemplates runs below,
        // because the templates refer to them by their registered names.
        RegisterUiComponents();
        RegisterShopComponents();
        world.CreateScene("Gameplay");
        world.CreateObject("Catalogue").AddComponent<ConfigManager>(Catalogue());
        manager = &world.CreateObject("Progress").AddComponent<GameManager>();
        manager->SetEnabled(false); // the record below stands in for the start-up's
        // Creates a default record, the fresh save of the tests. Record() dereferences it without
        // a check, so it must exist before any test body runs.
        manager->Data.emplace();
        // Loads the whole assets folder and returns the problems as one text. The loop below looks
        // only for the four panels these tests use, so a broken template elsewhere does not fail a
        // shop test.
        const std::string errors =
            Singleton<GUIManager>::Instance()->LoadTemplates(LANEFIRE_SOURCE_DIR "/assets");
        for (const char* file : {"ShopScreen", "GunShopScreen", "SkinShopScreen", "PopupWarning"}) {
            EXPECT_EQ(errors.find(std::string("panels/") + file + ".json"), std::string::npos) << errors;
        }
    }

    void TearDown() override {
        ScreenRoutes::Current() = {};
        // The hooks hold lambdas with a pointer to this fixture, so they go before the fixture is
        // destroyed.
        ProgressHooks::Current() = {};
        MenuRoutes::Current() = {};
        engine::Platform::Install(nullptr);
        // The overload with an error code does not throw, so a directory that cannot be removed
        // does not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    /// Six guns (Popper needs three reward presses) and nine skins, one of them not for sale.
    static ContentCatalogue Catalogue() {
        ContentCatalogue lists;
        // The art is optional: a gun without it keeps an empty SkeletonData. The rewards are
        // derived from the id so that guns differ; an id of value 4 gives LiveAdd 4 % 3 = 1 and
        // GoldAdd 5 * 4 = 20.
        auto gun = [&lists](Vexa_Gun id, const char* name, int price, int ads, const char* art = nullptr) {
            auto g = std::make_shared<GunConfig>();
            g->ID = id;
            g->Name = name;
            g->Price = price;
            g->PriceAds = ads;
            g->LiveAdd = static_cast<int>(id) % 3;
            g->GoldAdd = 5 * static_cast<int>(id);
            if (art) {
                g->SkeletonData = Skeleton(art);
            }
            lists.Guns.push_back(g);
        };
        gun(Vexa_Gun::Default, "Starter", 0, 0, "guns/Default.json");
        gun(Vexa_Gun::Popper, "Popper", 2400, 3, "guns/Popper.json");
        gun(Vexa_Gun::Sparkler, "Sparkler", 2900, 1);
        gun(Vexa_Gun::Zapper, "Zapper", 3400, 2);
        gun(Vexa_Gun::BubbleGun, "Bubble Gun", 3700, 3);
        gun(Vexa_Gun::Slingshot, "Slingshot", 4300, 3);
        auto skin = [&lists](Vexa_Skin id, Vexa_SkinType type, int price, bool canBuy = true,
                             const char* art = nullptr) {
            auto s = std::make_shared<SkinConfig>();
            s->ID = id;
            s->Type = type;
            s->Name = std::string(ToString(id));
            s->Price = price;
            s->PriceAds = 4; // never used: one press unlocks a skin
            s->CanBuy = canBuy;
            if (art) {
                s->SkeletonData = Skeleton(art);
            }
            lists.Skins.push_back(s);
        };
        // The order matters: each tab lists its skins in this order, and the tests address cells
        // by position. The BF cells are Default 0, Neo 1, Origin 2, Alter 3, Dark 4 and Box 5; the
        // GF cells are Default 0 and Neo 1.
        skin(Vexa_Skin::GF_Default, Vexa_SkinType::GF, 0, true, "skins/GF_Default.json");
        skin(Vexa_Skin::BF_Default, Vexa_SkinType::BF, 0);
        skin(Vexa_Skin::GF_Neo, Vexa_SkinType::GF, 2500);
        skin(Vexa_Skin::BF_Neo, Vexa_SkinType::BF, 2500);
        skin(Vexa_Skin::GF_Origin, Vexa_SkinType::GF, 5000, false);
        skin(Vexa_Skin::BF_Origin, Vexa_SkinType::BF, 5000);
        skin(Vexa_Skin::BF_Alter, Vexa_SkinType::BF, 8000);
        skin(Vexa_Skin::BF_Dark, Vexa_SkinType::BF, 12000);
        skin(Vexa_Skin::BF_Box, Vexa_SkinType::BF, 20000);
        return lists;
    }
    // Reads a real skeleton from the assets. A load error is reported with its text, but the test
    // goes on with whatever data came back.
    static std::shared_ptr<const engine::SkeletonData> Skeleton(const std::string& file) {
        engine::SkeletonLoadResult loaded =
            engine::LoadSkeletonFile(LANEFIRE_SOURCE_DIR "/assets/skeletons/" + file);
        EXPECT_TRUE(loaded) << loaded.error;
        return loaded.data;
    }

    // Gives direct access to the record in memory; a change made here does not reach Saved() until
    // something saves the record.
    GameData& Record() { return *manager->Data; }
    // Steps whole frames of 1/60 s. Adding 0.5 rounds to the nearest frame, so a product just
    // below a whole number loses none: 0.1 s is 6 frames and 0.4 s is 24. The clock moves before
    // the world, so each step sees the new time.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            timeline.Advance(1.0 / 60.0);
            world.Step(1.0 / 60.0);
        }
    }
    /// The stored save document, or empty.
    std::string Saved() const { return engine::Platform::Get().Prefs().GetString("GameData").value_or(""); }
    // NONE stands both for no screen at all and for a current screen that is hidden.
    UI_PANEL CurrentScreen() const {
        UIPanel* screen = Singleton<GUIManager>::Instance()->GetCurrentScreen();
        return screen && screen->GetGameObject().IsActiveInHierarchy() ? screen->GetID() : UI_PANEL::NONE;
    }
    /// The text of the notice popup while it is open, else empty.
    std::string Warning() const {
        // The cast passes a null panel through, so a notice that was never created reads as empty,
        // like a closed one.
        auto* popup =
            dynamic_cast<PopupWarning*>(Singleton<GUIManager>::Instance()->GetPanel(UI_PANEL::PopupWarning));
        return popup && popup->GetGameObject().IsActiveInHierarchy() ? popup->MessageText->GetText() : "";
    }

    // Opens the gun shop and runs 24 frames, so the test meets it after its opening and not in the
    // middle of it.
    GunShopScreen& OpenGuns() {
        GunShopScreen::Show();
        Run(0.4);
        EXPECT_NE(GunShopScreen::Instance.Get(), nullptr);
        return *GunShopScreen::Instance;
    }
    SkinShopScreen& OpenSkins(bool bf) {
        SkinShopScreen::Show(bf);
        Run(0.4);
        EXPECT_NE(SkinShopScreen::Instance.Get(), nullptr);
        return *SkinShopScreen::Instance;
    }
    // The list has cell objects only for the rows in view, so an index outside them gives null.
    // The name check proves that the object found belongs to the index asked for.
    template <class Cell> static Cell& CellOf(engine::ScrollList& list, int index) {
        engine::GameObject* cell = list.CellAt(index);
        EXPECT_NE(cell, nullptr) << "cell " << index << " is not in view";
        EXPECT_EQ(cell->name, "Cell" + std::to_string(index));
        return *cell->GetComponent<Cell>();
    }
    GunShopItem& Gun(int index) {
        return CellOf<GunShopItem>(*GunShopScreen::Instance->itemScrollView, index);
    }
    SkinShopItem& Skin(int index) {
        return CellOf<SkinShopItem>(*SkinShopScreen::Instance->itemScrollView, index);
    }

    // Looks at the whole chain of parents: an active object under a hidden group does not count as
    // shown, and neither does null.
    static bool Shown(engine::GameObject* go) { return go && go->IsActiveInHierarchy(); }
    static bool Shown(engine::Component* c) { return c && c->GetGameObject().IsActiveInHierarchy(); }
    /// Presses a shown, usable button as the player does.
    static void Click(engine::Button* button) {
        // A failed ASSERT leaves only this function, so the test reports the refused press and
        // then continues after it.
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->GetGameObject().IsActiveInHierarchy())
            << button->GetGameObject().name << " is hidden";
        ASSERT_TRUE(button->interactable) << button->GetGameObject().name << " is not interactable";
        // The handler is called directly, without any pointer input; the checks above stand in for
        // what would keep a player from pressing.
        button->onClick.Invoke();
    }
    /// Presses the button at `path` below `owner`.
    static void Click(const engine::Component& owner, const char* path) {
        engine::Transform* t = owner.GetTransform().Find(path);
        ASSERT_NE(t, nullptr) << path;
        // An object without a Button passes null on, which the other overload reports.
        Click(t->GetGameObject().GetComponent<engine::Button>());
    }
    /// The sounds played by `action`.
    template <class F> static std::vector<TYPE_SOUND> Sounds(F&& action) {
        // Emptied first so that only sounds of this action are returned. Sounds from later frames
        // count only if the action itself runs them.
        AudioAssistant::mixBuffer.clear();
        action();
        return AudioAssistant::mixBuffer;
    }
    static std::string CurrentAnimation(engine::SkeletonGraphic& view) {
        const engine::TrackEntry* entry = view.GetAnimationState().GetCurrent(0);
        return entry ? entry->Name() : "";
    }

    engine::SimulatedTimeline timeline;
    std::filesystem::path dir;
    engine::World world;
    // Owned by the world, which holds the component; this is only a shortcut to it.
    GameManager* manager = nullptr;
    std::vector<LoggedEvent> logged;
    int mainScreenShown = 0;
};

} // namespace game::testing
