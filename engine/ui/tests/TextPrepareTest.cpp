#include "UiTestWorld.h"

#include "engine/render/SceneRenderer.h"
#include "engine/render/tests/RecordingDevice.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using testing::CountingFonts;
using testing::RecordingDevice;

struct TextPrepare : testing::UiTestWorld {
    TextPrepare() {
        device.scale = 2; // output pixels twice the design's: sizes and widths are scaled
        world.Service<SceneRenderer>().Attach(&device, &fonts);
    }
    ~TextPrepare() override { world.Service<SceneRenderer>().Attach(nullptr, nullptr); }

    Text& Label(Transform& parent, const char* text, float width, bool wrap, int outline) {
        GameObject& go = CreateUiObject(world, text, &parent, Screen(20, 100, width, 60));
        Text& label = go.AddComponent<Text>();
        label.SetText(text);
        label.wrap = wrap;
        label.outlineWidth = outline;
        return label;
    }

    RecordingDevice device;
    CountingFonts fonts;
};

// A panel's texts made ahead while it is hidden are drawn, once it shows, from what was made: the
// texts made ahead are the very ones drawing asks for (size, outline, a wrapped text's width).
TEST_F(TextPrepare, TextsMadeAheadOfAHiddenPanelAreDrawnWithoutBeingMadeAgain) {
    GameObject& panel = CreateUiObject(world, "Panel", canvas, Screen(0, 0, 540, 960));
    Label(panel.GetTransform(), "Tap to play the next song", 310, true, 0);
    Label(panel.GetTransform(), "SHOP", 120, false, 2);
    GameObject& hidden = CreateUiObject(world, "Inner", &panel.GetTransform(), Screen(0, 0, 540, 960));
    Label(hidden.GetTransform(), "inside a hidden part", 200, true, 1);
    hidden.SetActive(false);
    panel.SetActive(false);

    Text::PrepareAll(*world.Service<SceneRenderer>().GetPainter(), panel);
    const int made = fonts.calls;
    EXPECT_EQ(made, 3);

    hidden.SetActive(true);
    panel.SetActive(true);
    for (int i = 0; i < 3; ++i) {
        Frame();
    }
    EXPECT_EQ(fonts.calls, made) << "drawing asked for a text other than the one made ahead (last: '"
                                 << fonts.last.text << "', wrapped at " << fonts.last.wrapWidth << ")";
}

} // namespace
} // namespace engine
