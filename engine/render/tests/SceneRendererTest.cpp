/*
 * Steps a world with a recording device and counting fonts attached, then checks what reached
 * them: draw order, shape positions, trails and cached text. Each test sets up its objects or
 * overlays first, calls Step to produce a frame, and reads the device's fields, which describe the
 * latest frame because drawing starts with a Clear. The camera and letterbox tests need no frame:
 * they check the arithmetic between world, screen, window and the 540 by 960 design space
 * directly.
 */
#include "RecordingDevice.h"

#include "engine/object/World.h"
#include "engine/render/Letterbox.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/TrailRenderer.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using testing::CountingFonts;
using testing::RecordingDevice;

// World is declared first and so destroyed last, after the device and fonts. The destructor body
// therefore detaches both while they still exist; without that the renderer would be left holding
// pointers to dead objects during the world's own teardown.
struct RenderFixture : ::testing::Test {
    RenderFixture() { world.Service<SceneRenderer>().Attach(&device, &fonts); }
    ~RenderFixture() override { world.Service<SceneRenderer>().Attach(nullptr, nullptr); }

    ShapeRenderer& Square(const char* name, Color color, int layer, int order, Vector2 at = {0, 0}) {
        GameObject& go = world.CreateObject(name);
        go.GetTransform().SetPosition({at.x, at.y, 0});
        ShapeRenderer& s = go.AddComponent<ShapeRenderer>();
        s.color = color;
        s.sortingLayer = layer;
        s.sortingOrder = order;
        return s;
    }
    // The colour of each untextured draw's first vertex, in draw order.
    std::vector<Color> DrawnColors() const {
        // Walks the indices one triangle at a time, since a single draw may hold several shapes.
        // Triangles whose first vertex is fully transparent are skipped, and a colour equal to the
        // previous one is dropped, so the two triangles of a square count once. Neighbouring
        // shapes of the same colour would merge too, so give shapes distinct colours when testing
        // order.
        std::vector<Color> out;
        for (const auto& d : device.draws) {
            for (std::size_t i = 0; i < d.indices.size(); i += 3) {
                const Color c = d.vertices[d.indices[i]].color;
                if (c.a > 0 && (out.empty() || !(out.back() == c))) {
                    out.push_back(c);
                }
            }
        }
        return out;
    }

    World world;
    RecordingDevice device;
    CountingFonts fonts;
};

// The layer outranks the order: red has the lowest order, -5, but sits on layer 1, so it comes
// after green (0, 10) and blue (0, 20). Red is also created first, which shows that creation order
// does not decide.
TEST_F(RenderFixture, WorldDrawsByLayerThenOrderThenOverlays) {
    const Color red{1, 0, 0}, green{0, 1, 0}, blue{0, 0, 1}, white{1, 1, 1};
    Square("Top", red, 1, -5);
    Square("Bottom", green, 0, 10);
    Square("Middle", blue, 0, 20);
    // The lambda holds white by reference, so frames may only be stepped while this test body is
    // running.
    world.Service<SceneRenderer>().AddOverlay(0, [&](Painter& p) {
        const Vector2 quad[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        p.FillPolygon(quad, {}, white);
    });
    world.Step(1.0 / 60);
    EXPECT_EQ(device.cleared, world.Service<Camera2D>().background);
    EXPECT_EQ(DrawnColors(), (std::vector<Color>{green, blue, red, white}));
}

TEST_F(RenderFixture, CameraPutsTheLanesAndLinesOnScreen) {
    const Camera2D& cam = world.Service<Camera2D>();
    for (float lane : {-1.125f, -0.375f, 0.375f, 1.125f}) {
        for (float y : {4.5f, -3.0f}) {
            const Vector2 s = cam.WorldToScreen({lane, y});
            EXPECT_GT(s.x, 0);
            EXPECT_LT(s.x, 540);
            EXPECT_GT(s.y, 0);
            EXPECT_LT(s.y, 960);
        }
    }
    // The screen's y runs downwards: 14.4 world units, from 9.6 at the top to -4.8 at the bottom,
    // fill 960 pixels. The middle row, 480, is therefore at y = 2.4.
    EXPECT_NEAR(cam.WorldToScreen({0, 9.6f}).y, 0, 1e-3f);
    EXPECT_NEAR(cam.WorldToScreen({0, -4.8f}).y, 960, 1e-3f);
    EXPECT_NEAR(cam.ScreenToWorld({270, 480}).y, 2.4f, 1e-4f);
}

// The clear square must add neither a draw of its own nor vertices to the other's: centred on the
// origin, it would fall outside the bounds checked below.
TEST_F(RenderFixture, ShapeLandsWhereTheCameraSaysAndSkipsWhenClear) {
    Square("Unit", Color::White(), 0, 0, {1, 1});
    Square("Invisible", Color::Clear(), 0, 0);
    world.Step(1.0 / 60);
    ASSERT_EQ(device.draws.size(), 1u);
    const Camera2D& cam = world.Service<Camera2D>();
    // World y points up and screen y down, so the smallest screen corner comes from the square's
    // left and top edges, 0.5 and 1.5. The checks allow one pixel of spill on each side.
    const Vector2 lo = cam.WorldToScreen({0.5f, 1.5f});
    const Vector2 hi = cam.WorldToScreen({1.5f, 0.5f});
    for (const RenderVertex& v : device.draws[0].vertices) {
        EXPECT_GE(v.position.x, lo.x - 1);
        EXPECT_LE(v.position.x, hi.x + 1);
        EXPECT_GE(v.position.y, lo.y - 1);
        EXPECT_LE(v.position.y, hi.y + 1);
    }
}

TEST_F(RenderFixture, TrailDrawsOnceItHasMoved) {
    GameObject& go = world.CreateObject("Comet");
    go.AddComponent<TrailRenderer>();
    go.AddComponent<SortingGroup>().sortingOrder = 3;
    world.Step(1.0 / 60);
    EXPECT_TRUE(device.draws.empty()); // a single point is no ribbon
    go.GetTransform().SetPosition({1, 0, 0});
    world.Step(1.0 / 60);
    EXPECT_EQ(device.draws.size(), 1u);
}

TEST_F(RenderFixture, TextIsRasterisedOnceAtTheDeviceScaleAndCached) {
    device.scale = 2;
    auto& renderer = world.Service<SceneRenderer>();
    renderer.AddOverlay(0, [](Painter& p) {
        TextRequest r;
        r.fontPath = "font.ttf";
        r.pixelSize = 20;
        r.text = "Hello";
        p.DrawText(r, {0, 0, 200, 50}, {}, VerticalAlign::Middle, Color::White(), Color::Black());
    });
    for (int i = 0; i < 5; ++i) {
        world.Step(1.0 / 60);
    }
    // Five frames share one rasterisation, made at 20 times the device scale of 2, which is 40
    // pixels.
    EXPECT_EQ(fonts.calls, 1);
    EXPECT_EQ(fonts.last.pixelSize, 40);
    // One draw after five frames, as each frame's Clear drops the one before. A texture handle
    // other than 0 shows that the draw is textured.
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_NE(device.draws[0].texture, 0u);
}

// The size is in output pixels, and so is the expected viewport. That is compared exactly, so it
// must be given in whole pixels: at scale 1.125 the width 607.5 becomes 608 and the left bar
// 656.25 becomes 656.
struct LetterboxCase {
    float w, h;
    float scale;
    Rect viewport;
};

TEST(Letterbox, FitsTheDesignSpaceUniformlyWithBars) {
    const LetterboxCase cases[] = {
        {540, 960, 1, {0, 0, 540, 960}},           // exact
        {1080, 1920, 2, {0, 0, 1080, 1920}},       // high DPI
        {1920, 1080, 1.125f, {656, 0, 608, 1080}}, // landscape: bars left and right
        {540, 1200, 1, {0, 120, 540, 960}},        // tall: bars above and below
    };
    for (const auto& c : cases) {
        const Letterbox box = Letterbox::Fit(c.w, c.h, 540, 960);
        EXPECT_FLOAT_EQ(box.scale, c.scale);
        EXPECT_EQ(box.viewport, c.viewport) << c.w << "x" << c.h;
        const Vector2 centre =
            box.OutputToDesign({c.viewport.x + c.viewport.width / 2, c.viewport.y + c.viewport.height / 2});
        // Rounding the viewport can shift the centre slightly, hence the tolerance of one design
        // pixel.
        EXPECT_NEAR(centre.x, 270, 1);
        EXPECT_NEAR(centre.y, 480, 1);
    }
}

// Where a press in a window lands in the design space, for windows of three shapes (one of them on
// a screen with two pixels per point): the corners of the picture map to the design's corners, a
// press in a bar lies outside the design space, and nothing is cropped.
TEST(Letterbox, MapsWindowPointsThroughTheBarsAtEverySize) {
    struct Case {
        Vector2 window, output; // window points, output pixels
        Vector2 press;          // window points
        Vector2 design;         // expected design pixels
    };
    // Expected values come from undoing the scale: 800 / 960 is 0.833, so a press at x 100 gives
    // (100 - 375) / 0.833 = -330. On the dense screen, (270, 770) in points is pixel (540, 1540),
    // and dividing by the scale of 2 gives (270, 770) again.
    const Case cases[] = {
        // A wide window: bars left and right (1200×800 → picture 450×800 from x 375).
        {{1200, 800}, {1200, 800}, {375, 0}, {0, 0}},
        {{1200, 800}, {1200, 800}, {825, 800}, {540, 960}},
        {{1200, 800}, {1200, 800}, {600, 400}, {270, 480}},
        {{1200, 800}, {1200, 800}, {100, 400}, {-330, 480}}, // in the left bar
        // A tall window: bars above and below (400×1000 → picture 400×711 from y 144).
        {{400, 1000}, {400, 1000}, {200, 144.5f + 711.0f / 2}, {270, 480}},
        {{400, 1000}, {400, 1000}, {0, 144}, {0, 0}},
        {{400, 1000}, {400, 1000}, {200, 50}, {270, -126.9f}}, // in the bar above
        // A high-density screen: 540×960 points on 1080×1920 pixels.
        {{540, 960}, {1080, 1920}, {270, 770}, {270, 770}},
        {{540, 960}, {1080, 1920}, {540, 960}, {540, 960}},
    };
    for (const Case& c : cases) {
        const Letterbox box = Letterbox::Fit(c.output.x, c.output.y, 540, 960);
        const Vector2 got = box.WindowToDesign(c.press, c.window, c.output);
        // In the tall window one output pixel is about 1.35 design pixels, so 1.5 leaves room for
        // a viewport rounded to whole pixels.
        EXPECT_NEAR(got.x, c.design.x, 1.5f)
            << c.window.x << "x" << c.window.y << " at " << c.press.x << "," << c.press.y;
        EXPECT_NEAR(got.y, c.design.y, 1.5f)
            << c.window.x << "x" << c.window.y << " at " << c.press.x << "," << c.press.y;
    }
}

} // namespace
} // namespace engine
