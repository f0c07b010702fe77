// A panel made ahead and kept ready shows without rasterising its texts.

#include "UiTestWorld.h"

#include "engine/render/Painter.h"
#include "engine/render/TextCache.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"

namespace engine::testing {
namespace {

struct CountedFonts final : FontRasterizer {
    std::optional<RasterizedText> Rasterize(const TextRequest& r) override {
        ++calls;
        RasterizedText t;
        // The width grows with the text, and the + 1 keeps it above zero for an empty one: one
        // character at pixelSize 60 gives a bitmap of 31 by 60.
        t.fill = Bitmap(static_cast<int>(r.text.size()) * r.pixelSize / 2 + 1, r.pixelSize);
        return t;
    }
    int calls = 0;
};

struct QuadsDevice final : RenderDevice {
    TextureId CreateTexture(int, int, const std::uint8_t*) override { return next++; }
    void DestroyTexture(TextureId) override {}
    // Each drawn frame starts with Clear, so triangles holds the count of the latest frame only.
    void Clear(Color) override { triangles = 0; }
    void SetClipRect(std::optional<Rect>) override {}
    void DrawTriangles(TextureId, std::span<const RenderVertex>, std::span<const std::uint32_t> i) override {
        triangles += i.size() / 3;
    }
    float PixelScale() const override { return 1.5f; }
    TextureId next = 1;
    std::size_t triangles = 0;
};

// A hidden notice (a wrapped message and a big mark) kept ready for longer than an unused text
// is kept rasterises nothing when it shows, and draws; one not kept rasterises both then.
TEST(UiKeepReady, APanelKeptReadyShowsWithoutRasterising) {
    struct Case {
        const char* name;
        bool kept;
        int rasterisedWhenShown;
    };
    for (const Case c : {Case{"kept ready", true, 0}, Case{"not kept", false, 2}}) {
        SCOPED_TRACE(c.name);
        // Each case gets its own scene, fonts and caches, so nothing rasterised for one can serve
        // the other.
        UiScene scene;
        GameObject& panel = scene.Panel("Notice", scene.canvas, UiScene::Screen(40, 300, 400, 160));
        auto addText = [&](const char* name, const char* words, int size, const UiPlacement& at) {
            Text& t = CreateUiObject(scene.world, name, &panel.GetTransform(), at).AddComponent<Text>();
            t.SetText(words);
            t.fontSize = size;
            t.outlineWidth = 2;
        };
        addText("Mark", "!", 40, {{0, 1}, {0, 1}, {0.5f, 0.5f}, {40, -40}, {64, 64}});
        // Stretched over the 400 by 160 panel less 80 and 20, the message is 320 by 140, so its
        // wrap width depends on the panel's layout.
        addText("Message", "A daily quest has been completed!", 30,
                {{0, 0}, {1, 1}, {0.5f, 0.5f}, {30, 0}, {-80, -20}});
        panel.SetActive(false);
        scene.Frame();
        UiRenderer& ui = scene.world.Service<UiRenderer>();
        if (c.kept) {
            // One call outside the frame loop has to last for all the hidden frames.
            ui.KeepReady(panel);
        }
        QuadsDevice device;
        CountedFonts fonts;
        TextureCache textures(device);
        TextCache texts(device, fonts);
        auto drawFrame = [&] {
            scene.Frame();
            device.Clear(Color::Black());
            Painter painter(device, textures, &texts);
            ui.Draw(painter);
            painter.Flush();
            // Ends the cache's frame after the flush, once this frame's texts are drawn; 300 such
            // frames are enough for an unused text to be dropped.
            texts.EndFrame();
        };
        for (int frame = 0; frame < 300; ++frame) {
            drawFrame();
        }
        EXPECT_EQ(device.triangles, 0u) << "hidden: nothing drawn";
        // Taken after the hidden frames, so whatever was rasterised to keep the panel ready is
        // left out and only the first shown frame is measured.
        const int before = fonts.calls;
        panel.SetActive(true);
        drawFrame();
        EXPECT_EQ(fonts.calls - before, c.rasterisedWhenShown);
        EXPECT_GT(device.triangles, 0u) << "shown: drawn";
    }
}

} // namespace
} // namespace engine::testing
