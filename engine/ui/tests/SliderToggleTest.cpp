/*
 * Drives a slider and a toggle with pointer events and direct calls, checking the value, the
 * notifications and the parts that show it. SliderDrag builds a slider whose listener appends each
 * reported value to seen, so the tests can tell a change that notifies from one that does not. One
 * frame is stepped after the parts are set up and before the first press.
 */
#include "UiTestWorld.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include <vector>

namespace engine::testing {
namespace {

class SliderDrag : public UiTestWorld {
protected:
    SliderDrag() {
        // A 200-pixel track from x = 100 to 300 at y = 400; the handle's centre runs along it.
        GameObject& go = Panel("Slider", canvas, Screen(90, 380, 220, 40));
        slider = &go.AddComponent<Slider>();
        GameObject& track = CreateUiObject(world, "Track", &go.GetTransform(), UiPlacement::Fill(10));
        GameObject& fill = CreateUiObject(world, "Fill", &track.GetTransform(), UiPlacement::Fill());
        GameObject& handle = CreateUiObject(world, "Handle", &track.GetTransform(),
                                            UiPlacement::At({0, 0.5f}, {0, 0}, {20, 20}));
        slider->fillRect = &RectOf(fill);
        slider->handleRect = &RectOf(handle);
        slider->onValueChanged.AddListener([this](float v) { seen.push_back(v); });
        Frame();
    }
    Slider* slider = nullptr;
    std::vector<float> seen;
};

TEST_F(SliderDrag, PressAndDragSetTheValueAndNotify) {
    // The track starts at x = 100 and is 200 px long, so this gives (150 - 100) / 200 = 0.25, and
    // x = 250 below gives 0.75.
    Press({150, 400});
    EXPECT_NEAR(slider->GetValue(), 0.25f, 1e-4f);
    Move({250, 405}); // a drag starts at once, with no threshold
    EXPECT_NEAR(slider->GetValue(), 0.75f, 1e-4f);
    Move({900, 405}); // past the end: clamped
    EXPECT_FLOAT_EQ(slider->GetValue(), 1);
    Release({900, 405});
    // The release comes at the point of the last move, so it adds no fourth notification.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[0], 0.25f, 1e-4f);
    EXPECT_NEAR(seen[1], 0.75f, 1e-4f);
    EXPECT_FLOAT_EQ(seen[2], 1);
    // The fill reaches the value and the handle sits on it.
    EXPECT_FLOAT_EQ(slider->fillRect->AnchorMax().x, 1);
    EXPECT_FLOAT_EQ(slider->handleRect->AnchorMin().x, 1);
}

TEST_F(SliderDrag, AClonedSliderMovesItsOwnParts) {
    GameObject& copy = world.Instantiate(slider->GetGameObject(), canvas);
    auto* clone = copy.GetComponent<Slider>();
    ASSERT_NE(clone, nullptr);
    // The references must be rebound to the copy's own children; otherwise setting the clone's
    // value would move the original's fill.
    ASSERT_TRUE(clone->fillRect.IsValid());
    EXPECT_TRUE(clone->fillRect->IsChildOf(copy.GetTransform()));
    EXPECT_TRUE(clone->handleRect->IsChildOf(copy.GetTransform()));
    clone->SetValue(0.5f);
    EXPECT_FLOAT_EQ(clone->fillRect->AnchorMax().x, 0.5f);
    EXPECT_FLOAT_EQ(slider->fillRect->AnchorMax().x, slider->GetValue());
}

TEST_F(SliderDrag, SameValueDoesNotNotifyAndLockedSliderDoesNotMove) {
    slider->SetValue(0.5f);
    slider->SetValue(0.5f);
    EXPECT_EQ(seen.size(), 1u);
    slider->SetValueWithoutNotify(0.1f);
    EXPECT_EQ(seen.size(), 1u);
    // The lock sits on the canvas, so it has to reach the slider from an ancestor. Without it the
    // press at x = 250 would set 0.75.
    canvas->GetGameObject().AddComponent<CanvasGroup>().interactable = false;
    Press({250, 400});
    Release({250, 400});
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.1f);
}

TEST_F(UiTestWorld, ToggleFlipsOnClickAndShowsItsCheck) {
    GameObject& go = Panel("Toggle", canvas, Screen(10, 10, 100, 40));
    Toggle& toggle = go.AddComponent<Toggle>();
    GameObject& check = Panel("Check", &go.GetTransform(), UiPlacement::Fill(5));
    toggle.checkmark = check.GetComponent<Image>();
    std::vector<bool> seen;
    toggle.onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    Frame();
    EXPECT_FALSE(check.GetComponent<Image>()->IsEnabled());
    Tap({60, 30});
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(check.GetComponent<Image>()->IsEnabled());
    // The check is now visible over the tap point, and the tap still has to reach the toggle under
    // it.
    Tap({60, 30});
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

} // namespace
} // namespace engine::testing
