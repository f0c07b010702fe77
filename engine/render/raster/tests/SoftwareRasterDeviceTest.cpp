// The device as the renderer uses it: design pixels, colours 0..1, uvs 0..1, clip rects, textures.

#include "engine/render/raster/SoftwareRasterDevice.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace engine {
namespace {

struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

Rgba PixelAt(const Bitmap& frame, int x, int y) {
    const std::uint8_t* p = &frame.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) +
                                         static_cast<std::size_t>(x)) *
                                        4];
    return {p[0], p[1], p[2], p[3]};
}

/// A quad from (x0, y0) to (x1, y1) in design pixels with uvs over the whole texture.
void Quad(RenderDevice& device, TextureId texture, float x0, float y0, float x1, float y1, Color color) {
    const std::array<RenderVertex, 4> v{
        RenderVertex{{x0, y0}, color, {0, 0}}, RenderVertex{{x1, y0}, color, {1, 0}},
        RenderVertex{{x1, y1}, color, {1, 1}}, RenderVertex{{x0, y1}, color, {0, 1}}};
    const std::array<std::uint32_t, 6> indices{0, 1, 2, 0, 2, 3};
    device.DrawTriangles(texture, v, indices);
}

int CountChanged(const Bitmap& frame, Rgba background) {
    int n = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            n += PixelAt(frame, x, y) == background ? 0 : 1;
        }
    }
    return n;
}

TEST(SoftwareRasterDevice, ClearsAndReadsBackRgbaBytes) {
    SoftwareRasterDevice device(4, 3);
    device.SetClipRect(Rect{0, 0, 1, 1}); // clearing ignores the clip
    device.Clear(Color(1, 0.5f, 0, 1));
    const Bitmap frame = device.ReadFrame();
    ASSERT_EQ(frame.width, 4);
    ASSERT_EQ(frame.height, 3);
    EXPECT_EQ(PixelAt(frame, 3, 2), (Rgba{255, 128, 0, 255}));
    EXPECT_EQ(device.Bytes()[0], 255);
    EXPECT_EQ(device.Bytes()[1], 128);
}

TEST(SoftwareRasterDevice, ScalesDesignPixelsAndClips) {
    SoftwareRasterDevice device(20, 20, 2);
    EXPECT_EQ(device.PixelScale(), 2);
    device.Clear(Color(0, 0, 0, 1));
    Quad(device, 0, 1, 1, 4, 4, Color(1, 1, 1, 1));
    Bitmap frame = device.ReadFrame();
    EXPECT_EQ(CountChanged(frame, {0, 0, 0, 255}), 6 * 6); // output pixels 2..7
    EXPECT_EQ(PixelAt(frame, 2, 2), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(PixelAt(frame, 8, 8), (Rgba{0, 0, 0, 255}));

    // A clip of design (2.2, 0)–(2.7, 10) touches output columns 4 and 5; an empty one draws nothing.
    device.Clear(Color(0, 0, 0, 1));
    device.SetClipRect(Rect{2.2f, 0, 0.5f, 10});
    Quad(device, 0, 0, 0, 10, 10, Color(1, 0, 0, 1));
    device.SetClipRect(Rect{5, 5, 0, 0});
    Quad(device, 0, 0, 0, 10, 10, Color(0, 1, 0, 1));
    frame = device.ReadFrame();
    EXPECT_EQ(CountChanged(frame, {0, 0, 0, 255}), 2 * 20);
    EXPECT_EQ(PixelAt(frame, 4, 19), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(frame, 6, 0), (Rgba{0, 0, 0, 255}));
    device.SetClipRect(std::nullopt);
    Quad(device, 0, 0, 0, 10, 10, Color(0, 0, 1, 0.5f));
    EXPECT_EQ(PixelAt(device.ReadFrame(), 19, 19), (Rgba{0, 0, 128, 255}));
}

TEST(SoftwareRasterDevice, DrawsTexturesCrispAtOnePixelPerTexel) {
    SoftwareRasterDevice device(8, 8);
    EXPECT_EQ(device.CreateTexture(0, 4, nullptr), 0u);
    // A glyph-like texture: white with coverage in alpha.
    const int w = 3, h = 2;
    std::vector<std::uint8_t> rgba;
    const std::uint8_t coverage[w * h] = {0, 255, 90, 200, 30, 255};
    for (std::uint8_t c : coverage) {
        rgba.insert(rgba.end(), {255, 255, 255, c});
    }
    const TextureId glyph = device.CreateTexture(w, h, rgba.data());
    ASSERT_NE(glyph, 0u);
    device.Clear(Color(0, 0, 0, 1));
    Quad(device, glyph, 2, 3, 5, 5, Color(1, 1, 1, 1));
    const Bitmap frame = device.ReadFrame();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int c = coverage[y * w + x];
            EXPECT_EQ(PixelAt(frame, 2 + x, 3 + y), (Rgba{c, c, c, 255})) << x << "," << y;
        }
    }
    EXPECT_EQ(CountChanged(frame, {0, 0, 0, 255}), 5);

    // A destroyed (or never made) texture draws nothing.
    device.DestroyTexture(glyph);
    device.Clear(Color(0, 0, 0, 1));
    Quad(device, glyph, 0, 0, 8, 8, Color(1, 1, 1, 1));
    Quad(device, 999, 0, 0, 8, 8, Color(1, 1, 1, 1));
    EXPECT_EQ(CountChanged(device.ReadFrame(), {0, 0, 0, 255}), 0);
}

// A window that changes size gives the device a new frame; the textures made before still draw.
TEST(SoftwareRasterDevice, ResizedFrameKeepsItsTextures) {
    SoftwareRasterDevice device(8, 8);
    const std::uint8_t red[4] = {255, 0, 0, 255};
    const TextureId texture = device.CreateTexture(1, 1, red);
    ASSERT_NE(texture, 0u);
    device.SetClipRect(Rect{0, 0, 2, 2});
    device.Resize(20, 10);
    device.SetScale(2);
    EXPECT_EQ(device.Width(), 20);
    EXPECT_EQ(device.Height(), 10);
    device.Clear(Color(0, 0, 0, 1));
    Quad(device, texture, 0, 0, 10, 5, Color(1, 1, 1, 1)); // the whole frame at two pixels a unit
    const Bitmap frame = device.ReadFrame();
    ASSERT_EQ(frame.width, 20);
    EXPECT_EQ(PixelAt(frame, 19, 9), (Rgba{255, 0, 0, 255})); // the old clip went with the old frame
    EXPECT_EQ(CountChanged(frame, {0, 0, 0, 255}), 200);
}

} // namespace
} // namespace engine
