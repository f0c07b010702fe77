#include "engine/render/Painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

namespace engine {
namespace {

// Lays digits out as a glyph rasteriser does: each glyph `mask` pixels wide, `step` after the
// previous one, alpha combined where neighbours meet; the outline mask is the same size.
// `kernedPair` moves the second digit of that pair one pixel closer. With `advance64` (the advance
// in 64ths of a pixel) the pen keeps the fraction: each glyph starts where the text before it
// ends, rounded down, so steps alternate between two widths.
struct GridFonts final : FontRasterizer {
    std::optional<RasterizedText> Rasterize(const TextRequest& r) override {
        ++calls;
        const int n = static_cast<int>(r.text.size());
        int width = 0;
        std::vector<int> at;
        for (int i = 0; i < n; ++i) {
            int x = i == 0 ? 0 : advance64 > 0 ? (i * advance64) >> 6 : at.back() + step;
            if (i > 0 && kernedPair == r.text.substr(static_cast<std::size_t>(i - 1), 2)) {
                --x;
            }
            at.push_back(x);
            width = advance64 > 0 ? ((i + 1) * advance64 >> 6) + mask - (advance64 >> 6) : x + mask;
        }
        // Wrapped: as wide as the wrapping width plus the outline, the line aligned inside, the
        // centring rounding down.
        int lineX = 0;
        if (r.wrapWidth > 0) {
            const int line = width - 2 * r.outlinePixels;
            lineX = r.align == HorizontalAlign::Center  ? (r.wrapWidth - line) / 2
                    : r.align == HorizontalAlign::Right ? r.wrapWidth - line
                                                        : 0;
            width = r.wrapWidth + 2 * r.outlinePixels;
            for (int& x : at) {
                x += lineX;
            }
        }
        RasterizedText t;
        t.fill = Bitmap(width, height);
        if (r.outlinePixels > 0) {
            t.outline = Bitmap(width, height);
        }
        for (int i = 0; i < n; ++i) {
            const int d = r.text[static_cast<std::size_t>(i)] - '0';
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < mask; ++x) {
                    const auto alpha = [&](int salt) {
                        return static_cast<std::uint8_t>((d * 37 + x * 11 + y * 5 + salt) % 256);
                    };
                    std::size_t p = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                     static_cast<std::size_t>(at[static_cast<std::size_t>(i)] + x)) *
                                    4;
                    const bool core = x >= r.outlinePixels && x < mask - r.outlinePixels;
                    for (Bitmap* b : {&t.fill, &t.outline}) {
                        if (b->Empty() || (b == &t.fill && !core)) {
                            continue;
                        }
                        b->rgba[p] = b->rgba[p + 1] = b->rgba[p + 2] = 255;
                        b->rgba[p + 3] |= alpha(b == &t.fill ? 0 : 100);
                    }
                }
            }
        }
        return t;
    }
    std::optional<int> LineWidth(const TextRequest& r) override {
        if (advance64 <= 0) {
            return std::nullopt;
        }
        return static_cast<int>(r.text.size()) * advance64 >> 6;
    }
    int step = 9;
    int advance64 = 0;
    int mask = 13;
    int height = 14;
    std::string kernedPair;
    int calls = 0;
};

// Keeps each texture's pixels and every drawn quad, so a test can put the drawn text back together.
struct PixelDevice final : RenderDevice {
    struct Quad {
        TextureId texture;
        Color color;
        float x0, y0, x1, y1, u0, v0, u1, v1;
    };
    TextureId CreateTexture(int w, int h, const std::uint8_t* rgba) override {
        Bitmap b(w, h);
        std::copy(rgba, rgba + b.rgba.size(), b.rgba.begin());
        textures[next] = std::move(b);
        return next++;
    }
    void DestroyTexture(TextureId t) override { textures.erase(t); }
    void Clear(Color) override { quads.clear(); }
    void SetClipRect(std::optional<Rect>) override {}
    void DrawTriangles(TextureId t, std::span<const RenderVertex> v,
                       std::span<const std::uint32_t>) override {
        for (std::size_t i = 0; i + 3 < v.size(); i += 4) {
            quads.push_back({t, v[i].color, v[i].position.x, v[i].position.y, v[i + 2].position.x,
                             v[i + 2].position.y, v[i].uv.x, v[i].uv.y, v[i + 2].uv.x, v[i + 2].uv.y});
        }
    }
    float PixelScale() const override { return 1; }

    // The alpha drawn in `color` at each pixel from (0, 0), sampled at pixel centres.
    Bitmap Drawn(Color color, int w, int h) const {
        Bitmap out(w, h);
        for (const Quad& q : quads) {
            if (!(q.color == color)) {
                continue;
            }
            const Bitmap& tex = textures.at(q.texture);
            for (int y = static_cast<int>(std::lround(q.y0)); y < static_cast<int>(std::lround(q.y1)); ++y) {
                for (int x = static_cast<int>(std::lround(q.x0)); x < static_cast<int>(std::lround(q.x1));
                     ++x) {
                    const float u =
                        q.u0 + (q.u1 - q.u0) * ((static_cast<float>(x) + 0.5f - q.x0) / (q.x1 - q.x0));
                    const float v =
                        q.v0 + (q.v1 - q.v0) * ((static_cast<float>(y) + 0.5f - q.y0) / (q.y1 - q.y0));
                    const auto tx = static_cast<std::size_t>(u * static_cast<float>(tex.width));
                    const auto ty = static_cast<std::size_t>(v * static_cast<float>(tex.height));
                    const std::uint8_t* s = &tex.rgba[(ty * static_cast<std::size_t>(tex.width) + tx) * 4];
                    std::uint8_t* d = &out.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                                 static_cast<std::size_t>(x)) *
                                                4];
                    std::copy(s, s + 4, d);
                }
            }
        }
        return out;
    }

    std::map<TextureId, Bitmap> textures;
    std::vector<Quad> quads;
    int originX = 0; // where the text's left edge is drawn
    TextureId next = 1;
};

// What blending shows of a mask: the colour of a clear pixel does not count.
std::vector<std::uint8_t> Visible(std::vector<std::uint8_t> rgba) {
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        if (rgba[i + 3] == 0) {
            rgba[i] = rgba[i + 1] = rgba[i + 2] = 0;
        }
    }
    return rgba;
}

struct DigitStripTest : ::testing::Test {
    // Draws `text` at the top left and returns what rasterising it whole gives, to compare with.
    RasterizedText Draw(const std::string& text, int outline, bool wrap = false,
                        HorizontalAlign align = HorizontalAlign::Left) {
        TextRequest r;
        r.wrapWidth = wrap ? 1 : 0;
        r.align = align;
        r.fontPath = "grid.ttf";
        r.pixelSize = 14;
        r.outlinePixels = outline;
        r.text = text;
        device.Clear(Color::Black());
        const float h = static_cast<float>(fonts.height);
        painter.DrawText(r, {0, -h, wrap ? 101.0f : WidthOf(r), h}, Affine2{1, 0, 0, -1, 0, 0},
                         VerticalAlign::Top, Color::White(), outlineColor);
        painter.Flush();
        const int calls = fonts.calls;
        r.wrapWidth = wrap ? 101 : 0; // the box's width, as the painter asks for it
        RasterizedText whole = *fonts.Rasterize(r);
        fonts.calls = calls;
        // Where the painter puts the text's left edge: an unwrapped text is only as wide as itself.
        const float box = wrap ? 101.0f : static_cast<float>(whole.fill.width);
        const float spare = box - static_cast<float>(whole.fill.width);
        device.originX = align == HorizontalAlign::Center  ? static_cast<int>(std::round(spare / 2))
                         : align == HorizontalAlign::Right ? static_cast<int>(spare)
                                                           : 0;
        return whole;
    }

    float WidthOf(const TextRequest& r) {
        const int calls = fonts.calls;
        const float w = static_cast<float>(fonts.Rasterize(r)->fill.width);
        fonts.calls = calls;
        return w;
    }

    const Color outlineColor{0, 0, 0, 1};
    GridFonts fonts;
    PixelDevice device;
    TextureCache textures{device};
    TextCache texts{device, fonts};
    Painter painter{device, textures, &texts};
};

// The drawn cells give back what rasterising the whole number gives, to the pixel, for each
// number in turn (a counting score), with and without an outline, and never rasterise again.
struct Layout {
    int outline;
    bool wrap;
    HorizontalAlign align;
};

class DigitLayouts : public DigitStripTest, public ::testing::WithParamInterface<Layout> {};

TEST_P(DigitLayouts, NumbersDrawnFromCellsMatchTheWholeRasterisedText) {
    const auto [outline, wrap, align] = GetParam();
    {
        fonts.mask = outline > 0 ? 13 : 9;
        Draw("0", outline, wrap, align);
        const int calls = fonts.calls;
        for (const char* text : {"0", "7", "10", "1234567890", "99", "90817", "5"}) {
            const RasterizedText whole = Draw(text, outline, wrap, align);
            EXPECT_EQ(Visible(device.Drawn(Color::White(), whole.fill.width, whole.fill.height).rgba),
                      Visible(whole.fill.rgba))
                << text << " outline " << outline;
            if (outline > 0) {
                EXPECT_EQ(device.Drawn(outlineColor, whole.fill.width, whole.fill.height).rgba,
                          whole.outline.rgba)
                    << text;
            }
        }
        EXPECT_EQ(fonts.calls, calls);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, DigitLayouts,
                         ::testing::Values(Layout{0, false, HorizontalAlign::Left},
                                           Layout{2, false, HorizontalAlign::Right},
                                           Layout{2, true, HorizontalAlign::Left},
                                           Layout{0, true, HorizontalAlign::Right}));

// Digits whose advance is a fraction of a pixel (9.5 and 9.3 here: steps of 9 and 10 in different
// rhythms) are drawn from cells laid out as the font lays them out, to the pixel.
class DigitAdvances : public DigitStripTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(DigitAdvances, DigitsOnAFractionalAdvanceAreDrawnFromCellsLaidOutAsTheFontDoes) {
    const auto [advance64, outline] = GetParam();
    fonts.advance64 = advance64;
    Draw("0", outline);
    const int calls = fonts.calls;
    for (const char* text : {"0", "10", "123", "1234567890", "98765432109", "5"}) {
        const RasterizedText whole = Draw(text, outline);
        EXPECT_EQ(Visible(device.Drawn(Color::White(), whole.fill.width, whole.fill.height).rgba),
                  Visible(whole.fill.rgba))
            << text;
        if (outline > 0) {
            EXPECT_EQ(device.Drawn(outlineColor, whole.fill.width, whole.fill.height).rgba,
                      whole.outline.rgba)
                << text;
        }
    }
    EXPECT_EQ(fonts.calls, calls);
}

INSTANTIATE_TEST_SUITE_P(Advances, DigitAdvances,
                         ::testing::Values(std::pair{608, 0}, std::pair{608, 2}, std::pair{595, 2}));

// A font whose digits do not sit on one whole step (a kerned pair here) is drawn whole.
TEST_F(DigitStripTest, AFontWithKernedDigitsIsRasterisedWhole) {
    fonts.kernedPair = "17";
    const RasterizedText whole = Draw("17", 2);
    const int calls = fonts.calls;
    EXPECT_EQ(device.Drawn(Color::White(), whole.fill.width, whole.fill.height).rgba, whole.fill.rgba);
    Draw("171", 2);
    Draw("1717", 2);
    EXPECT_EQ(fonts.calls, calls + 2);
}

// Something to be shown later keeps its text ready each frame while hidden, for longer than an
// unused text is kept: when it shows, nothing is rasterised, for a number (any number of that
// font and size: its cells are made) as for a word.
TEST_F(DigitStripTest, ATextKeptReadyShowsWithoutRasterising) {
    struct Case {
        const char* ready;
        const char* shown;
        int outline;
    };
    for (const Case c :
         {Case{"0", "1234", 2}, Case{"0", "10", 0}, Case{"7", "7", 1}, Case{"COMBO", "COMBO", 2}}) {
        SCOPED_TRACE(std::string(c.ready) + " then " + c.shown);
        TextCache cache{device, fonts};
        Painter kept{device, textures, &cache};
        TextRequest r;
        r.fontPath = "grid.ttf";
        r.pixelSize = 14;
        r.outlinePixels = c.outline;
        r.text = c.ready;
        const Rect box{0, -14, 200, 14};
        for (int frame = 0; frame < 300; ++frame) {
            kept.PrepareText(r, box.width);
            cache.EndFrame();
        }
        const int calls = fonts.calls;
        device.Clear(Color::Black());
        r.text = c.shown;
        kept.DrawText(r, box, Affine2{1, 0, 0, -1, 0, 0}, VerticalAlign::Top, Color::White(), outlineColor);
        kept.Flush();
        EXPECT_EQ(fonts.calls, calls);
        EXPECT_FALSE(device.quads.empty()) << "drawn";
    }
}

} // namespace
} // namespace engine
