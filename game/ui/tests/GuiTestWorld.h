/*
 * Supplies the fixture on which the GUI tests run. AddPanel writes prefab text, AddTemplate parses
 * it with TestRegistry and puts the result under an inactive holder and into the manager's
 * template list, and TestPanel::Show then asks the manager for a panel by identifier. A template
 * must be added before its panel is shown. Time moves only when a test steps the world, directly
 * or through Seconds.
 */
#pragma once

// A world with the GUI manager and small test panels made from prefab text.

#include "game/core/EnumText.h"
#include "game/ui/GUIManager.h"
#include "game/ui/PrefabEnum.h"
#include "game/ui/RegisterUiComponents.h"
#include "game/ui/UIPanel.h"

#include "engine/object/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/prefab/Prefab.h"

#include <gtest/gtest.h>

namespace game::testing {

// A panel serving whichever identifier its template names; counts its own initialisations.
class TestPanel : public engine::Cloneable<TestPanel, UIPanel> {
public:
    UI_PANEL id = UI_PANEL::NONE;
    int inits = 0;
    int registered = 0;
    UI_PANEL GetID() const override { return id; }
    void RegisterEvent() override { ++registered; }
    /// What a panel's static Show does: open, appear, initialise.
    static TestPanel* Show(UI_PANEL which, float dismissTimer = 0) {
        // The cast is unchecked and the result is used at once, so `which` needs a template whose
        // panel component is a TestPanel.
        auto* p = static_cast<TestPanel*>(Singleton<GUIManager>::Instance()->NewPanel(which));
        p->OnAppear(dismissTimer);
        ++p->inits;
        return p;
    }
};

inline engine::PrefabRegistry& TestRegistry() {
    // Built on the first call and shared by the tests after that. The keys read below are the ones
    // a test can pass in AddPanel's `extra`.
    static engine::PrefabRegistry registry = [] {
        engine::PrefabRegistry r;
        RegisterUiComponents(r);
        r.Register<TestPanel>("TestPanel", [](TestPanel& c, const engine::PrefabFields& f) {
            ReadEnum(f, "id", c.id);
            ReadEnum(f, "animIn", c.animIn);
            ReadEnum(f, "animOut", c.animOut);
            f.Read("animInTime", c.animInTime);
            f.Read("animOutTime", c.animOutTime);
            f.Read("unscaleTime", c.unscaleTime);
            f.ReadRef("RootGraphic", c.RootGraphic);
        });
        return r;
    }();
    return registry;
}

class GuiTest : public ::testing::Test {
protected:
    GuiTest() {
        world.CreateScene("Main");
        world.Service<engine::EventSystem>();
        gui = Singleton<GUIManager>::Instance();
        holder = &world.CreateObject("Templates");
        // Keeps the templates inactive in the hierarchy, so they neither show nor run beside the
        // panels made from them.
        holder->SetActive(false);
    }

    /// Adds a template built from prefab text.
    UIPanel* AddTemplate(const std::string& json) {
        engine::PrefabLoadResult r =
            engine::ParsePrefab(json, "panels/Test.json", "/nonexistent", TestRegistry());
        EXPECT_TRUE(r) << r.error;
        engine::GameObject& go = engine::Instantiate(*r.prefab, world, &holder->GetTransform());
        UIPanel* p = go.GetComponent<UIPanel>();
        gui->Templates.Instances.emplace_back(p);
        return p;
    }
    /// A plain test panel for `id` with optional transitions and a canvas group.
    UIPanel* AddPanel(const char* id, const char* extra = "") {
        // `extra` is pasted right after the closing quote of the id, so it has to begin with a
        // comma, as in , "animOut": "TO_LEFT".
        return AddTemplate(std::string(R"({"name": ")") + id +
                           R"(", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
            "components": [{"type": "CanvasGroup"}, {"type": "TestPanel", "id": ")" +
                           id + "\"" + extra + "}]}");
    }
    void Seconds(double s) {
        // Adding 0.5 rounds to the nearest step count: 0.29 * 100 comes out just under 29 in
        // floating point and would otherwise be cut to 28.
        for (int i = 0; i < static_cast<int>(s * 100 + 0.5); ++i) {
            world.Step(0.01);
        }
    }

    engine::World world;
    GUIManager* gui = nullptr;
    engine::GameObject* holder = nullptr;
};

} // namespace game::testing
