/*
 * Sends taps and moves at screen positions to a canvas with one button and counts the clicks that
 * arrive. Besides real input, the tests ask ResolveUiClick where the button can be clicked; if it
 * cannot be, the call returns nothing and puts the reason into a string. Tests that add an object
 * on top call Frame before sending input.
 */
#include "UiTestWorld.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ClickResolver.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

namespace engine::testing {
namespace {

// Kept apart from the gtest fixture so that a test can build further scenes of its own.
struct ButtonScene : UiScene {
    ButtonScene() {
        GameObject& go = Panel("OnClickPlay", canvas, Screen(100, 100, 200, 80));
        button = &go.AddComponent<Button>();
        // The listener captures this, so a scene must stay at the address where it was built.
        button->onClick.AddListener([this] { ++clicks; });
        Frame();
    }
    // The middle of the button's rect: 100 + 200 / 2 = 200 and 100 + 80 / 2 = 140.
    static constexpr Vector2 Centre{200, 140};

    Button* button = nullptr;
    int clicks = 0;
};

class ButtonRaycast : public ::testing::Test, public ButtonScene {};

TEST_F(ButtonRaycast, TapOnTheButtonClicksOnce) {
    // The raycast returns the graphic that was hit, not the Button, so the comparison uses the
    // Graphic on the same object.
    EXPECT_EQ(world.Service<EventSystem>().Raycast(Centre), button->GetGameObject().GetComponent<Graphic>());
    Tap(Centre);
    EXPECT_EQ(clicks, 1);
    Tap({20, 20}); // outside
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonRaycast, ClickFiresOnReleaseOverTheButtonOnly) {
    Press(Centre);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(button->IsPressed());
    Move({400, 500});
    EXPECT_FALSE(button->IsPressed()); // slid off: the pressed look goes
    Release({400, 500});
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonRaycast, NotInteractableButtonIgnoresTaps) {
    button->interactable = false;
    Tap(Centre);
    EXPECT_EQ(clicks, 0);
    std::string why;
    EXPECT_FALSE(ResolveUiClick(button->GetGameObject(), why));
    EXPECT_NE(why.find("not interactable"), std::string::npos) << why;
}

TEST_F(ButtonRaycast, GroupThatIsNotInteractableLocksTheButton) {
    // The group sits on the canvas, above the button, whose own interactable flag stays true.
    canvas->GetGameObject().AddComponent<CanvasGroup>().interactable = false;
    Tap(Centre);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonRaycast, CoveringRaycastTargetTakesTheTap) {
    // Covers x 150 to 250 and y 120 to 160, so it hides Centre but not the whole button.
    GameObject& cover = Panel("Cover", canvas, Screen(150, 120, 100, 40)); // drawn later: on top
    Frame();
    Tap(Centre);
    EXPECT_EQ(clicks, 0);
    std::string why;
    EXPECT_FALSE(ResolveUiClick(button->GetGameObject(), why));
    EXPECT_NE(why.find("covered by Canvas/Cover"), std::string::npos) << why;

    // The same cover without raycastTarget, or in a group that lets raycasts through, does not block.
    cover.GetComponent<Image>()->raycastTarget = false;
    Tap(Centre);
    EXPECT_EQ(clicks, 1);
    // Set back to true so that the group's flag alone lets the next tap through.
    cover.GetComponent<Image>()->raycastTarget = true;
    cover.AddComponent<CanvasGroup>().blocksRaycasts = false;
    Tap(Centre);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonRaycast, LabelInsideTheButtonDoesNotCoverIt) {
    GameObject& label = CreateUiObject(world, "Label", &button->GetTransform(), UiPlacement::Fill());
    // The label fills the button and takes raycasts itself, so the click has to reach the button
    // through its child.
    label.AddComponent<Text>().raycastTarget = true;
    Frame();
    Tap(Centre);
    EXPECT_EQ(clicks, 1);
    std::string why;
    const auto at = ResolveUiClick(button->GetGameObject(), why);
    ASSERT_TRUE(at) << why;
    EXPECT_EQ(*at, Centre);
}

TEST_F(ButtonRaycast, ResolverExplainsWhyAButtonCannotBeClicked) {
    struct Case {
        const char* name;
        std::function<void(ButtonScene&)> spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"inactive", [](ButtonScene& t) { t.button->GetGameObject().SetActive(false); }, "not active"},
        {"faded out",
         [](ButtonScene& t) { t.canvas->GetGameObject().AddComponent<CanvasGroup>().SetAlpha(0); }, "hidden"},
        {"off screen",
         [](ButtonScene& t) {
             RectOf(t.button->GetGameObject()).SetAnchoredPosition({-500, 0});
         },
         "clipped"},
        {"masked out",
         [](ButtonScene& t) {
             // The mask spans 0 to 50 on both axes and the button was placed from 100 upwards, so
             // nothing of it shows inside.
             GameObject& mask = CreateUiObject(t.world, "Mask", t.canvas, Screen(0, 0, 50, 50));
             mask.AddComponent<RectMask>();
             t.button->GetTransform().SetParent(&mask.GetTransform(), true);
         },
         "clipped"},
        {"disabled", [](ButtonScene& t) { t.button->SetEnabled(false); }, "not interactable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case spoils a new scene, so the causes do not add up. The check before spoiling
        // proves that the button was clickable and that the change alone made the difference.
        ButtonScene fresh;
        std::string why;
        ASSERT_TRUE(ResolveUiClick(fresh.button->GetGameObject(), why)) << why;
        c.spoil(fresh);
        EXPECT_FALSE(ResolveUiClick(fresh.button->GetGameObject(), why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

TEST_F(ButtonRaycast, ListenersCanBeRemovedOneOrAll) {
    int other = 0;
    // The id removes just this listener. The first tap reaches both, the second only the scene's
    // own counter, giving 1 and 2; after RemoveAllListeners the third changes nothing.
    const int id = button->onClick.AddListener([&] { ++other; });
    Tap(Centre);
    button->onClick.RemoveListener(id);
    Tap(Centre);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(clicks, 2);
    button->onClick.RemoveAllListeners();
    Tap(Centre);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonRaycast, PointerOverUiFollowsTheRaycast) {
    auto& events = world.Service<EventSystem>();
    Move(Centre);
    EXPECT_TRUE(events.IsPointerOverUI());
    Move({500, 900});
    EXPECT_FALSE(events.IsPointerOverUI());
}

} // namespace
} // namespace engine::testing
