// A frame rasterised in bands on several threads comes out as the one-thread rasterizer draws it,
// to the byte: the same draw calls go to both devices, and their frames are compared.

#include "engine/backend/sdl/video/BandedRasterDevice.h"
#include "engine/backend/sdl/video/SdlFontRasterizer.h"
#include "engine/object/World.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/gallery/Gallery.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>

namespace engine {
namespace {

/// Every call to both devices; a texture gets the same id from each (both count from 1).
class BothDevices final : public RenderDevice {
public:
    BothDevices(RenderDevice& one_, RenderDevice& other_) : one(one_), other(other_) {}

    // The caller keeps a single id and passes it to both devices later, so the two must hand out
    // the same number for the comparison to mean anything.
    TextureId CreateTexture(int width, int height, const std::uint8_t* rgba) override {
        const TextureId id = one.CreateTexture(width, height, rgba);
        EXPECT_EQ(other.CreateTexture(width, height, rgba), id);
        return id;
    }
    void DestroyTexture(TextureId texture) override {
        one.DestroyTexture(texture);
        other.DestroyTexture(texture);
    }
    void Clear(Color color) override {
        one.Clear(color);
        other.Clear(color);
    }
    void SetClipRect(std::optional<Rect> rect) override {
        one.SetClipRect(rect);
        other.SetClipRect(rect);
    }
    void DrawTriangles(TextureId texture, std::span<const RenderVertex> vertices,
                       std::span<const std::uint32_t> indices) override {
        one.DrawTriangles(texture, vertices, indices);
        other.DrawTriangles(texture, vertices, indices);
    }
    // Only the first device is asked, so the two must have been given the same scale beforehand.
    float PixelScale() const override { return one.PixelScale(); }

private:
    // Neither device is owned; both must outlive this object.
    RenderDevice& one;
    RenderDevice& other;
};

/// Pixels that differ between the two frames (sizes must match).
int DifferingPixels(const SoftwareRasterDevice& a, const SoftwareRasterDevice& b) {
    // A size mismatch is reported without stopping, so the loop below stays within the shorter of
    // the two pixel arrays.
    EXPECT_EQ(a.Width(), b.Width());
    EXPECT_EQ(a.Height(), b.Height());
    const auto& pa = a.Frame().pixels;
    const auto& pb = b.Frame().pixels;
    int differing = 0;
    for (std::size_t i = 0; i < std::min(pa.size(), pb.size()); ++i) {
        differing += pa[i] != pb[i] ? 1 : 0;
    }
    return differing;
}

// 7 divides none of the frame sides used below (540, 960, 300, 500), so that case cannot split a
// frame into equal whole bands.
constexpr std::array<int, 5> BandCounts = {1, 2, 3, 4, 7};
constexpr float Lanes[] = {-1.5f, -0.5f, 0.5f, 1.5f};

TEST(BandedRaster, TheBusyFrameComesOutAsOneThreadDrawsIt) {
    for (const int bands : BandCounts) {
        SCOPED_TRACE(::testing::Message() << bands << " bands");
        SoftwareRasterDevice reference(540, 960);
        BandedRasterDevice banded(540, 960, bands);
        BothDevices both(reference, banded);
        SdlFontRasterizer fonts;
        // A new world for each band count, so no run starts from notes moved by the one before.
        World world;
        auto& renderer = world.Service<SceneRenderer>();
        renderer.Attach(&both, &fonts);
        BuildBusyFrame(world, Lanes);
        for (int frame = 0; frame < 4; ++frame) {
            StepNoteField(world);
            renderer.Render();
            // The bands must be complete before the frame is read; the reference device needs no
            // such call.
            banded.Finish();
            EXPECT_EQ(DifferingPixels(reference, banded.Frame()), 0) << "frame " << frame;
        }
        // Detached while the devices and the fonts still exist. Locals go in reverse order, so the
        // world is destroyed first.
        renderer.Attach(nullptr, nullptr);
    }
}

// Triangles of every kind across the band edges, under changing clip rectangles, at a scale, with
// a texture destroyed in the middle of the frame (the draws made with it are drawn before it goes).
TEST(BandedRaster, ClipsScaleAndATextureDestroyedMidFrameGiveTheSamePixels) {
    for (const int bands : BandCounts) {
        SCOPED_TRACE(::testing::Message() << bands << " bands");
        SoftwareRasterDevice reference(300, 500, 0.75f);
        BandedRasterDevice banded(300, 500, bands);
        // The reference takes its scale in the constructor, this one through its frame. It has to
        // be set before the first draw.
        banded.Frame().SetScale(0.75f);
        BothDevices both(reference, banded);
        // The fixed seed sits inside the loop, so each band count gets the same scene and a
        // failure can be repeated.
        std::mt19937 random(7);
        // The ranges run past the frame on each side, even with its size divided by the scale (300
        // / 0.75 = 400, 500 / 0.75 = 667), so frame edges cut triangles too.
        std::uniform_real_distribution<float> x(-40, 440);
        std::uniform_real_distribution<float> y(-40, 700);
        std::uniform_real_distribution<float> unit(0, 1);
        std::vector<std::uint8_t> texels(16 * 16 * 4);
        for (std::uint8_t& t : texels) {
            t = static_cast<std::uint8_t>(random() & 0xff);
        }
        for (int frame = 0; frame < 3; ++frame) {
            TextureId texture = both.CreateTexture(16, 16, texels.data());
            both.Clear(Color(0.1f, 0.2f, 0.3f));
            for (int draw = 0; draw < 60; ++draw) {
                // Draws 3 to 6 of each ten are clipped and the rest are not. The last change, at
                // draw 57, removes the clip, so the next frame's Clear starts without one.
                if (draw % 10 == 3) {
                    both.SetClipRect(Rect{x(random) / 2, y(random) / 2, 200, 300});
                } else if (draw % 10 == 7) {
                    both.SetClipRect(std::nullopt);
                }
                // Odd draws up to 29 used the old texture; draw 31 is the first to use its
                // replacement.
                if (draw == 30) {
                    both.DestroyTexture(texture);
                    texture = both.CreateTexture(16, 16, texels.data());
                }
                std::vector<RenderVertex> corners;
                for (int i = 0; i < 6; ++i) {
                    // One flat colour on each third draw, otherwise a colour per corner. With the
                    // texture on odd draws, six draws in a row cover flat and varied colours, both
                    // textured and plain.
                    const Color c = draw % 3 == 0
                                        ? Color(1, 0.5f, 0.25f, 0.7f)
                                        : Color(unit(random), unit(random), unit(random), unit(random));
                    corners.push_back({{x(random), y(random)}, c, {unit(random), unit(random)}});
                }
                // The third triangle reuses corners of the first two, so triangles can overlap
                // within one call, where blending depends on their order.
                const std::uint32_t indices[] = {0, 1, 2, 3, 4, 5, 0, 2, 4};
                // Created ids count from 1, so 0 never names a texture made here.
                both.DrawTriangles(draw % 2 ? texture : 0, corners, indices);
            }
            banded.Finish();
            EXPECT_EQ(DifferingPixels(reference, banded.Frame()), 0) << "frame " << frame;
            both.DestroyTexture(texture);
        }
    }
}

} // namespace
} // namespace engine
