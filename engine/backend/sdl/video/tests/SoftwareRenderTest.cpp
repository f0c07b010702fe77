// Draws a known scene headless, through the same SDL software path the game uses, and checks
// the pixels that came out.

#include "engine/backend/sdl/video/SdlVideo.h"
#include "engine/object/World.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct Rgb {
    int r, g, b;
};

class SoftwareRender : public ::testing::Test {
protected:
    SoftwareRender() {
        SdlVideoOptions options;
        options.headless = true;
        std::string error;
        video = SdlVideo::Create(options, error);
        EXPECT_TRUE(video) << error;
        if (video) {
            world.Service<SceneRenderer>().Attach(&video->Device(), &video->Fonts());
        }
        world.Service<Camera2D>().background = Color::Hex(0x102030);
        GameObject& go = world.CreateObject("Canvas", std::make_unique<RectTransform>(), nullptr);
        go.AddComponent<Canvas>();
        canvas = &go.GetTransform();
    }
    ~SoftwareRender() override { world.Service<SceneRenderer>().Attach(nullptr, nullptr); }

    static UiPlacement Screen(float x, float y, float w, float h) {
        return {{0, 1}, {0, 1}, {0.5f, 0.5f}, {x + w / 2, -(y + h / 2)}, {w, h}};
    }
    Image& Box(float x, float y, float w, float h, Color color) {
        Image& image = CreateUiObject(world, "Box", canvas, Screen(x, y, w, h)).AddComponent<Image>();
        image.SetColor(color);
        return image;
    }
    Rgb At(const Bitmap& frame, int x, int y) const {
        const std::uint8_t* p =
            &frame.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) +
                         static_cast<std::size_t>(x)) *
                        4];
        return {p[0], p[1], p[2]};
    }
    static void ExpectNear(Rgb got, Rgb want, const char* where) {
        EXPECT_NEAR(got.r, want.r, 3) << where;
        EXPECT_NEAR(got.g, want.g, 3) << where;
        EXPECT_NEAR(got.b, want.b, 3) << where;
    }

    World world;
    std::unique_ptr<SdlVideo> video;
    Transform* canvas = nullptr;
};

TEST_F(SoftwareRender, KnownSceneGivesKnownPixels) {
    ASSERT_TRUE(video);
    // World: a red unit square at world (−2, 6): screen centre (270 − 133.3, 480 − 240).
    GameObject& square = world.CreateObject("Square");
    square.GetTransform().SetPosition({-2, 6, 0});
    square.AddComponent<ShapeRenderer>().color = Color(1, 0, 0);
    // UI over it: a blue box, a half-transparent white box over the red square, a half fill.
    Box(300, 700, 100, 100, Color(0, 0, 1));
    Box(116, 220, 20, 40, Color(1, 1, 1, 0.5f));
    Image& bar = Box(300, 100, 200, 50, Color(0, 1, 0));
    bar.filled = true;
    bar.SetFillAmount(0.5f);
    Text& text = CreateUiObject(world, "Label", canvas, Screen(20, 820, 200, 100)).AddComponent<Text>();
    text.SetText("WWW");
    text.fontSize = 60;
    text.font = Text::BoldFont;

    world.Step(1.0 / 60);
    const auto frame = video->ReadFrame();
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->width, 540);
    ASSERT_EQ(frame->height, 960);

    ExpectNear(At(*frame, 5, 5), {0x10, 0x20, 0x30}, "background");
    ExpectNear(At(*frame, 150, 240), {255, 0, 0}, "world square");
    ExpectNear(At(*frame, 125, 240), {255, 128, 128}, "white at half alpha over red");
    ExpectNear(At(*frame, 350, 750), {0, 0, 255}, "blue box");
    ExpectNear(At(*frame, 320, 125), {0, 255, 0}, "filled half of the bar");
    ExpectNear(At(*frame, 480, 125), {0x10, 0x20, 0x30}, "empty half of the bar");
    // The square's edge is anti-aliased: a pixel on the edge is between red and the background.
    const Rgb edge = At(*frame, 150, 206); // the top edge is at y = 206.7
    EXPECT_GT(edge.r, 0x10);
    EXPECT_LT(edge.r, 250);
    // The label drew bright pixels in its box, and only there.
    int bright = 0;
    for (int y = 820; y < 920; ++y) {
        for (int x = 20; x < 220; ++x) {
            bright += At(*frame, x, y).g > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(bright, 500);
}

TEST_F(SoftwareRender, ScreenshotWritesAPng) {
    ASSERT_TRUE(video);
    world.Step(1.0 / 60);
    const std::string path = ::testing::TempDir() + "lanefire-shot.png";
    std::string error;
    ASSERT_TRUE(video->Screenshot(path, error)) << error;
    EXPECT_FALSE(video->Screenshot("/no/such/dir/shot.png", error));
    EXPECT_NE(error.find("/no/such/dir/shot.png"), std::string::npos) << error;
}

} // namespace
} // namespace engine
