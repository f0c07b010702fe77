// Screens, popups, the popup queue and the counting routines of the GUI manager.

#include "GuiTestWorld.h"

#include <filesystem>
#include <fstream>

#include "game/ui/UILabel.h"
#include "game/ui/UiRoutes.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game::testing {
namespace {

// Reduces a list of handles to panel identifiers in the same order, so a whole stack can be
// compared with one literal. Each handle is dereferenced unchecked and must point to a live panel.
std::vector<UI_PANEL> Ids(const std::vector<engine::Handle<UIPanel>>& list) {
    std::vector<UI_PANEL> out;
    for (const auto& h : list) {
        out.push_back(h->GetID());
    }
    return out;
}

// The equal pointers and the child count of 2 show that the second request for PopupPause reuses
// its panel. The most recent popup is last in the list and has the higher sibling index.
TEST_F(GuiTest, ShowingAPopupAgainMovesItToTheFrontOnce) {
    AddPanel("PopupPause");
    AddPanel("PopupSetting");
    TestPanel* a = TestPanel::Show(UI_PANEL::PopupPause);
    TestPanel* b = TestPanel::Show(UI_PANEL::PopupSetting);
    EXPECT_EQ(TestPanel::Show(UI_PANEL::PopupPause), a);
    EXPECT_EQ(Ids(gui->ShowingPopups()), (std::vector{UI_PANEL::PopupSetting, UI_PANEL::PopupPause}));
    EXPECT_GT(a->GetTransform().GetSiblingIndex(), b->GetTransform().GetSiblingIndex());
    EXPECT_EQ(gui->LayerPopup->ChildCount(), 2);
    EXPECT_EQ(gui->GetTopPopup(), a);
}

// MainScreen is shown first and again last. It moves from the bottom of the stack to the top
// instead of being listed twice, which leaves PlayMode, StoryMode, Main.
TEST_F(GuiTest, ScreenStackKeepsEachScreenOnceMostRecentOnTop) {
    for (const char* id : {"MainScreen", "PlayModeScreen", "StoryModeScreen"}) {
        AddPanel(id);
    }
    TestPanel* main = TestPanel::Show(UI_PANEL::MainScreen);
    TestPanel* playMode = TestPanel::Show(UI_PANEL::PlayModeScreen);
    EXPECT_FALSE(main->GetGameObject().IsActiveSelf()) << "showing a screen closes the current one";
    TestPanel::Show(UI_PANEL::StoryModeScreen);
    TestPanel::Show(UI_PANEL::MainScreen);
    EXPECT_EQ(Ids(gui->ScreenStack()),
              (std::vector{UI_PANEL::PlayModeScreen, UI_PANEL::StoryModeScreen, UI_PANEL::MainScreen}));
    EXPECT_FALSE(playMode->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(main->GetGameObject().IsActiveSelf());
}

TEST_F(GuiTest, ShowingTheCurrentScreenAgainCancelsItsExit) {
    AddPanel("MainScreen", R"(, "animOut": "TO_LEFT", "RootGraphic": "")");
    TestPanel* main = TestPanel::Show(UI_PANEL::MainScreen);
    TestPanel::Show(UI_PANEL::MainScreen);
    // Gives an exit that was wrongly left running the time to finish and hide the panel.
    Seconds(1);
    EXPECT_TRUE(main->GetGameObject().IsActiveSelf());
    EXPECT_EQ(gui->ScreenStack().size(), 1u);
}

// Showing a screen through TestPanel::Show raises `inits`, while RegisterEvent raises
// `registered`. One init with two registrations therefore tells a reactivated screen from one that
// was opened anew.
TEST_F(GuiTest, GoingBackReactivatesTheScreenBelowWithoutItsInit) {
    for (const char* id : {"MainScreen", "PlayModeScreen", "StoryModeScreen"}) {
        AddPanel(id);
    }
    int mainShows = 0;
    // Stands in for the menus, so the test can count the requests for the main screen without
    // having one.
    UiRoutes::Current().showMainScreen = [&] { ++mainShows; };
    TestPanel* playMode = TestPanel::Show(UI_PANEL::PlayModeScreen);
    TestPanel* story = TestPanel::Show(UI_PANEL::StoryModeScreen);
    gui->GoBackLastScreen();
    EXPECT_FALSE(story->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(playMode->GetGameObject().IsActiveSelf());
    EXPECT_EQ(playMode->inits, 1);
    EXPECT_EQ(playMode->registered, 2) << "the base appearance runs again";
    EXPECT_EQ(mainShows, 0);
    // PlayModeScreen is now the last screen left, so going back from it falls through to the
    // showMainScreen route.
    gui->GoBackLastScreen();
    EXPECT_FALSE(playMode->GetGameObject().IsActiveSelf());
    EXPECT_EQ(mainShows, 1);
    // The routes outlive the test, and the lambda refers to the local mainShows, so it must be
    // removed before that counter goes out of scope.
    UiRoutes::Current() = {};
}

TEST_F(GuiTest, SomethingElseOnScreenIsReportedWhileVisible) {
    AddPanel("MainScreen");
    AddPanel("PopupSetting");
    TestPanel::Show(UI_PANEL::MainScreen);
    // The argument names the panel to leave out of the search: MainScreen alone on screen does not
    // count as something else.
    EXPECT_FALSE(gui->IsContainPopupInScreen(UI_PANEL::MainScreen));
    TestPanel* popup = TestPanel::Show(UI_PANEL::PopupSetting);
    EXPECT_TRUE(gui->IsContainPopupInScreen(UI_PANEL::MainScreen));
    popup->Close();
    EXPECT_FALSE(gui->IsContainPopupInScreen(UI_PANEL::MainScreen));
    EXPECT_TRUE(gui->ShowingPopups().empty());
}

// The two actions add 1 and 10, so the total tells which of them ran: 1 is the first alone, 11 is
// both. Closing the popup runs the first without a call to CheckPopupQueue; the second needs
// another check.
TEST_F(GuiTest, QueuedPopupsWaitUntilNoPopupIsOpen) {
    AddPanel("PopupSetting");
    TestPanel* popup = TestPanel::Show(UI_PANEL::PopupSetting);
    int ran = 0;
    gui->AddPopupQueue([&] { ++ran; });
    gui->AddPopupQueue([&] { ran += 10; });
    gui->CheckPopupQueue();
    EXPECT_EQ(ran, 0);
    popup->Close();
    EXPECT_EQ(ran, 1) << "one queued action per close";
    gui->CheckPopupQueue();
    EXPECT_EQ(ran, 11);
}

TEST_F(GuiTest, ALaterDuplicateTemplateWins) {
    AddPanel("PopupRate");
    UIPanel* second = AddPanel("PopupRate");
    // Both templates serve the same identifier, so the object name, which the copy takes over, is
    // what tells them apart.
    second->GetGameObject().name = "Second";
    EXPECT_EQ(gui->NewPanel(UI_PANEL::PopupRate)->GetGameObject().name, "Second");
}

// A short count such as 0 to 3 reaches its end in the first step. The long one rises by 33, about
// a thirtieth of 1000, and jumps to the end near the middle.
TEST_F(GuiTest, TextAnimCountsHalfTheWayThenJumps) {
    engine::GameObject& go =
        world.CreateObject("Counter", std::make_unique<engine::RectTransform>(), nullptr);
    go.AddComponent<engine::Text>();
    auto& label = go.AddComponent<UILabel>();
    label.StartRoutine(GUIManager::TextAnim(&label, 0, 3));
    world.Step(0.001);
    EXPECT_EQ(label.GetText(), "3");

    // Starts with the "3" left by the first count; the loop then records a text only when it
    // differs from the one before.
    std::vector<std::string> seen{label.GetText()};
    label.StartRoutine(GUIManager::TextAnim(&label, 0, 1000));
    for (int i = 0; i < 40; ++i) {
        world.Step(0.02);
        if (seen.empty() || seen.back() != label.GetText()) {
            seen.push_back(label.GetText());
        }
    }
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[0], "3");
    EXPECT_EQ(seen[1], "33");
    EXPECT_EQ(seen[2], "66");
    EXPECT_EQ(seen[3], "99");
    EXPECT_EQ(seen.back(), "1,000");
    // Room for the old "3", sixteen steps of 33 (up to 528) and the final "1,000". Counting the
    // whole way would take about thirty steps and break this limit.
    EXPECT_LE(seen.size(), 18u);
}

TEST_F(GuiTest, ProgressAnimFillsInOneSecond) {
    engine::GameObject& go = world.CreateObject("Bar", std::make_unique<engine::RectTransform>(), nullptr);
    auto& bar = go.AddComponent<engine::Image>();
    bar.SetFillAmount(0);
    bar.StartRoutine(GUIManager::ProgressAnim(&bar, 0, 1));
    for (int i = 0; i < 25; ++i) {
        world.Step(0.02);
    }
    // 25 steps of 0.02 s make 0.5 s, half of the run. The 30 steps that follow bring it to 1.1 s,
    // where the fill must rest at exactly 1.
    EXPECT_NEAR(bar.GetFillAmount(), 0.5f, 0.05f);
    for (int i = 0; i < 30; ++i) {
        world.Step(0.02);
    }
    EXPECT_FLOAT_EQ(bar.GetFillAmount(), 1);
}

} // namespace
} // namespace game::testing

namespace game::testing {

// Templates loaded from files are made full-screen like the layers, so a part anchored to an edge
// of its panel sits at that edge of the screen in the copy.
TEST_F(GuiTest, LoadedTemplatesKeepEdgeAnchoredPartsAtTheEdge) {
    const auto dir = std::filesystem::temp_directory_path() / "lanefire-gui-templates";
    // A failed ASSERT leaves the test before the clean-up at its end, so files from an earlier run
    // may still be here and would be loaded too.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "panels");
    std::ofstream(dir / "panels" / "PopupPause.json") << R"({"name": "PopupPause",
        "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
        "components": [{"type": "TestPanel", "id": "PopupPause"}],
        "children": [{"name": "TopBar", "rect": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
                      "pivot": [0.5, 1], "position": [0, 0], "size": [200, 50]}}]})";
    // LoadTemplates is given a directory and no registry, so TestPanel is registered globally
    // here; TestRegistry() is a separate object that AddTemplate uses.
    engine::PrefabRegistry::Global().Register<TestPanel>(
        "TestPanel", [](TestPanel& c, const engine::PrefabFields& f) { ReadEnum(f, "id", c.id); });
    ASSERT_EQ(gui->LoadTemplates(dir.string()), "");
    UIPanel* shown = TestPanel::Show(UI_PANEL::PopupPause);
    ASSERT_NE(shown, nullptr);
    engine::Transform* bar = shown->GetTransform().Find("TopBar");
    ASSERT_NE(bar, nullptr);
    // The bar hangs from the top edge of the popup layer, which covers the screen.
    auto* layer = dynamic_cast<engine::RectTransform*>(gui->LayerPopup.Get());
    ASSERT_NE(layer, nullptr);
    const engine::Rect r = layer->GetRect();
    // Rules out a collapsed layer, on which the top and bottom edges would coincide and the next
    // check would prove little.
    EXPECT_GT(r.height, 900);
    // r.y + r.height is the layer's top edge in its own space. The bar's pivot is at its top, so
    // its position is its top edge as well.
    EXPECT_NEAR(bar->Position().y, layer->TransformPoint({0, r.y + r.height, 0}).y, 0.5);
    std::filesystem::remove_all(dir);
}

} // namespace game::testing
