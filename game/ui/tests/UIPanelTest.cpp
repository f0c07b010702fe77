// Appearance, exit transitions and timed closes of the panel base.

#include "GuiTestWorld.h"

#include "game/ui/PopupWarning.h"

#include "engine/ui/Button.h"
#include "engine/ui/ClickResolver.h"
#include "engine/ui/Text.h"

namespace game::testing {
namespace {

// With no animOut in the template the panel is inactive as soon as Close returns, with no world
// step between. animOutCompletedEvent belongs to a played exit and stays silent here.
TEST_F(GuiTest, APanelWithoutExitTransitionHidesWithinTheClose) {
    UIPanel* tpl = AddPanel("PopupSetting");
    (void)tpl;
    TestPanel* p = TestPanel::Show(UI_PANEL::PopupSetting);
    bool outDone = false;
    p->animOutCompletedEvent = [&] { outDone = true; };
    p->Close();
    EXPECT_FALSE(p->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(outDone);
}

TEST_F(GuiTest, ExitToTheLeftMovesAQuarterScreenAndFades) {
    AddPanel("PopupSetting", R"(, "animOut": "TO_LEFT", "animOutTime": 0.5, "RootGraphic": "")");
    TestPanel* p = TestPanel::Show(UI_PANEL::PopupSetting);
    auto* group = p->GetGameObject().GetComponent<engine::CanvasGroup>();
    bool outDone = false;
    p->animOutCompletedEvent = [&] { outDone = true; };
    p->Close();
    // The fade is shorter than the movement: at 0.39 s of the 0.5 s exit the alpha is already 0,
    // yet the panel must stay active until the movement ends.
    Seconds(0.39);
    EXPECT_NEAR(group->GetAlpha(), 0, 1e-4);
    EXPECT_TRUE(p->GetGameObject().IsActiveSelf());
    Seconds(0.13);
    // A quarter of a screen 540 units wide is 135, negative because the panel leaves to the left.
    // By now 0.52 s have passed, just beyond animOutTime.
    EXPECT_NEAR(p->GetTransform().LocalPosition().x, -135, 0.5);
    EXPECT_FALSE(p->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(outDone);
}

TEST_F(GuiTest, ShowingAgainDuringTheExitKeepsThePanel) {
    AddPanel("PopupSetting", R"(, "animOut": "TO_SCALE", "animIn": "FADE_ALPHA", "RootGraphic": "")");
    TestPanel* p = TestPanel::Show(UI_PANEL::PopupSetting);
    // Lets the entry fade play before the close, so that the exit is the transition being
    // interrupted 0.2 s later.
    Seconds(0.6);
    p->Close();
    Seconds(0.2);
    TestPanel::Show(UI_PANEL::PopupSetting);
    // Checked before the world steps again: the call that shows the panel has to restore the scale
    // itself, not leave it to a tween.
    EXPECT_EQ(p->GetTransform().LocalScale(), engine::Vector3(1, 1, 1));
    // Long enough for a surviving exit to shrink or hide the panel after all.
    Seconds(1);
    EXPECT_TRUE(p->GetGameObject().IsActiveSelf());
    EXPECT_NEAR(p->GetGameObject().GetComponent<engine::CanvasGroup>()->GetAlpha(), 1, 1e-4);
}

// A panel that is fading out is still active, so being active cannot decide whether its buttons
// work. Close has to block them at once and the next Show has to release them.
TEST_F(GuiTest, ControlsOfAClosingPanelDoNotActUntilItIsShownAgain) {
    AddTemplate(
        R"({"name": "PopupLuckyWheel", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
        "components": [{"type": "CanvasGroup"}, {"type": "TestPanel", "id": "PopupLuckyWheel",
                        "animOut": "FADE_ALPHA", "animOutTime": 0.2, "RootGraphic": ""}],
        "children": [{"name": "ButtonAds", "rect": {"size": [100, 40]},
                      "components": [{"type": "Image"}, {"type": "Button"}]}]})");
    TestPanel* p = TestPanel::Show(UI_PANEL::PopupLuckyWheel);
    auto* ads = p->GetGameObject().GetComponentInChildren<engine::Button>();
    ASSERT_NE(ads, nullptr);
    EXPECT_TRUE(ads->IsInteractable());
    p->Close();
    // Half of the 0.2 s exit, so the panel is still on its way out when the button is tried.
    Seconds(0.1);
    ASSERT_TRUE(p->GetGameObject().IsActiveSelf()) << "still fading out";
    EXPECT_FALSE(ads->IsInteractable());
    std::string why;
    EXPECT_FALSE(engine::ResolveUiClick(ads->GetGameObject(), why)) << "a tap in the exit must not reach it";
    TestPanel::Show(UI_PANEL::PopupLuckyWheel);
    EXPECT_TRUE(ads->IsInteractable());
}

TEST_F(GuiTest, ATimedCloseClosesOnceAndLeavesNothingPending) {
    AddPanel("PopupSetting");
    // The second argument closes the panel after 2 s. The checks at 1.9 s and 2.1 s lie on either
    // side of that moment.
    TestPanel* p = TestPanel::Show(UI_PANEL::PopupSetting, 2);
    Seconds(1.9);
    EXPECT_TRUE(p->GetGameObject().IsActiveSelf());
    Seconds(0.2);
    EXPECT_FALSE(p->GetGameObject().IsActiveSelf());
    // No delayed call may remain, since it could close the panel after a later Show.
    EXPECT_FALSE(p->IsInvoking());
    EXPECT_TRUE(gui->ShowingPopups().empty());
}

// Close(false) hands the panel no dismissal, so its entry stays in ShowingPopups. Showing it again
// and closing it with the default argument removes the entry.
TEST_F(GuiTest, CloseWithoutDismissKeepsThePopupListed) {
    AddPanel("PopupSetting");
    TestPanel* p = TestPanel::Show(UI_PANEL::PopupSetting);
    p->Close(false);
    EXPECT_EQ(gui->ShowingPopups().size(), 1u);
    TestPanel::Show(UI_PANEL::PopupSetting)->Close();
    EXPECT_TRUE(gui->ShowingPopups().empty());
}

TEST_F(GuiTest, UnscaledEntryPlaysWhileTheGameIsPaused) {
    AddPanel("PopupPause", R"(, "animIn": "FROM_TOP", "animInTime": 0.3, "unscaleTime": true)");
    // With a time scale of 0 scaled time stands still, so the entry can finish only if unscaleTime
    // puts it on unscaled time.
    world.GetTime().SetTimeScale(0);
    TestPanel* p = TestPanel::Show(UI_PANEL::PopupPause);
    // No step has run yet: the panel is placed at its start above the screen within the call to
    // Show.
    EXPECT_NEAR(p->GetTransform().LocalPosition().y, 960, 1e-3);
    bool inDone = false;
    // Can be set after Show because the entry needs world steps before it completes.
    p->animInCompletedEvent = [&] { inDone = true; };
    Seconds(0.4);
    EXPECT_NEAR(p->GetTransform().LocalPosition().y, 0, 1e-3);
    EXPECT_TRUE(inDone);
}

// The first message is due to close at 2 s. The second, shown at 1.5 s, moves that to 3.5 s, so
// the popup is still open at 3.0 s and gone at 3.6 s.
TEST_F(GuiTest, TheWarningShowsItsMessageAndRestartsItsTimer) {
    AddTemplate(
        R"({"name": "PopupWarning", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
        "components": [{"type": "PopupWarning"}],
        "children": [{"name": "Box", "children": [{"name": "MessageText", "components": [{"type": "Text"}]}]}]})");
    PopupWarning::Show("No Internet!", 2);
    auto* popup = static_cast<PopupWarning*>(gui->GetPanel(UI_PANEL::PopupWarning));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->MessageText->GetText(), "No Internet!");
    Seconds(1.5);
    PopupWarning::Show("Coming soon", 2);
    EXPECT_EQ(popup->MessageText->GetText(), "Coming soon");
    EXPECT_EQ(gui->ShowingPopups().size(), 1u);
    Seconds(1.5);
    EXPECT_TRUE(popup->GetGameObject().IsActiveSelf()) << "the timer started again";
    Seconds(0.6);
    EXPECT_FALSE(popup->GetGameObject().IsActiveSelf());
}

// A panel made ahead (a match makes its notice before play) is hidden and not listed as shown
// until it is opened; opening it then shows that same panel rather than making another.
TEST_F(GuiTest, APanelMadeAheadOpensAsItselfAndStaysHiddenUntilThen) {
    AddTemplate(
        R"({"name": "PopupWarning", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
        "components": [{"type": "PopupWarning"}],
        "children": [{"name": "Box", "children": [{"name": "MessageText", "components": [{"type": "Text"}]}]}]})");
    UIPanel* ahead = gui->Prepare(UI_PANEL::PopupWarning);
    ASSERT_NE(ahead, nullptr);
    EXPECT_EQ(gui->Prepare(UI_PANEL::PopupWarning), ahead) << "made once";
    // Stepping the world proves that the prepared panel does not turn itself on once its start-up
    // code has had time to run.
    Seconds(0.5);
    EXPECT_FALSE(ahead->GetGameObject().IsActiveInHierarchy());
    EXPECT_TRUE(gui->ShowingPopups().empty());
    EXPECT_EQ(gui->GetTopPopup(), nullptr);
    PopupWarning::Show("A daily quest has been completed!", 2);
    // The same pointer as before: Show takes the prepared panel, and its message and timer work as
    // on one made on demand.
    EXPECT_EQ(gui->GetPanel(UI_PANEL::PopupWarning), ahead);
    EXPECT_TRUE(ahead->GetGameObject().IsActiveInHierarchy());
    EXPECT_EQ(static_cast<PopupWarning*>(ahead)->MessageText->GetText(), "A daily quest has been completed!");
    EXPECT_EQ(gui->ShowingPopups().size(), 1u);
    Seconds(2.1);
    EXPECT_FALSE(ahead->GetGameObject().IsActiveSelf()) << "closed by its timer as always";
    // PopupRate was never added as a template in this test, so Prepare answers with null and the
    // caller has to check for it.
    EXPECT_EQ(gui->Prepare(UI_PANEL::PopupRate), nullptr) << "no template: nothing made";
}

} // namespace
} // namespace game::testing
