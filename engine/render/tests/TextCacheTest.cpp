#include "engine/render/TextCache.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace engine {
namespace {

// Each texture remembers the text it was made from, so a stale entry shows as the wrong text.
struct TextFonts final : FontRasterizer {
    std::optional<RasterizedText> Rasterize(const TextRequest& r) override {
        ++calls;
        if (r.text == "missing") {
            return std::nullopt;
        }
        RasterizedText t;
        t.fill = Bitmap(static_cast<int>(r.text.size()) + r.pixelSize, r.pixelSize);
        made.push_back(r);
        return t;
    }
    int calls = 0;
    std::vector<TextRequest> made;
};

struct TextDevice final : RenderDevice {
    TextureId CreateTexture(int, int, const std::uint8_t*) override {
        madeFrom[next] = fonts->made.back();
        return next++;
    }
    void DestroyTexture(TextureId t) override {
        if (t) {
            madeFrom.erase(t);
        }
    }
    void Clear(Color) override {}
    void SetClipRect(std::optional<Rect>) override {}
    void DrawTriangles(TextureId, std::span<const RenderVertex>, std::span<const std::uint32_t>) override {}
    float PixelScale() const override { return 1; }

    TextFonts* fonts = nullptr;
    std::map<TextureId, TextRequest> madeFrom;
    TextureId next = 1;
};

struct TextCacheTest : ::testing::Test {
    TextCacheTest() { device.fonts = &fonts; }

    TextRequest Request(std::string text) const {
        TextRequest r;
        r.fontPath = "/fonts/a-font-path-long-enough-to-need-the-heap.ttf";
        r.pixelSize = 24;
        r.text = std::move(text);
        return r;
    }
    // The request the entry's texture was rasterised from.
    TextRequest Drawn(const TextRequest& r) {
        const TextCache::Entry* e = cache.Get(r);
        EXPECT_NE(e, nullptr) << r.text;
        return e ? device.madeFrom.at(e->fill) : TextRequest{};
    }

    TextFonts fonts;
    TextDevice device;
    TextCache cache{device, fonts};
};

// Every field of a request is part of what is drawn: changing any one must rasterise again.
TEST_F(TextCacheTest, EachFieldOfTheRequestGivesItsOwnTexture) {
    const TextRequest base = Request("1200");
    std::vector<TextRequest> variants(6, base);
    variants[1].text = "1201";
    variants[2].pixelSize = 25;
    variants[3].outlinePixels = 2;
    variants[4].wrapWidth = 100;
    variants[5].align = HorizontalAlign::Right;
    for (int round = 0; round < 2; ++round) {
        for (const TextRequest& v : variants) {
            EXPECT_EQ(Drawn(v), v) << v.text << " size " << v.pixelSize << " round " << round;
        }
        cache.EndFrame();
    }
    EXPECT_EQ(fonts.calls, 6);
}

// A counting label: freed entries hand their slots to new texts, and a text that comes back
// after its entry was freed is rasterised again rather than found in a recycled slot.
TEST_F(TextCacheTest, RecycledSlotsNeverShowAnEarlierText) {
    for (int score = 0; score < 400; ++score) {
        const TextRequest r = Request(std::to_string(score * 7));
        EXPECT_EQ(Drawn(r), r);
        EXPECT_EQ(Drawn(Request("SCORE")).text, "SCORE"); // drawn every frame, never freed
        cache.EndFrame(10);
    }
    EXPECT_LE(cache.Size(), 12u);
    EXPECT_EQ(device.madeFrom.size(), cache.Size());
    const int before = fonts.calls;
    EXPECT_EQ(Drawn(Request("0")).text, "0");
    EXPECT_EQ(fonts.calls, before + 1);
}

TEST_F(TextCacheTest, AFailedTextIsTriedOnceAndDrawsNothing) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cache.Get(Request("missing")), nullptr);
    }
    EXPECT_EQ(fonts.calls, 1);
}

} // namespace
} // namespace engine
