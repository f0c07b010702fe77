/*
 * Stands in for the graphics device and the font engine in tests: nothing is drawn, and calls end
 * up in public fields that a test reads afterwards. Clear empties the draw list, so it holds what
 * came after the last Clear, while the counters keep running.
 */
#pragma once

// A render device that keeps every draw call, and a font rasterizer that counts its work.

#include "engine/render/FontRasterizer.h"
#include "engine/render/RenderDevice.h"

#include <vector>

namespace engine::testing {

class RecordingDevice final : public RenderDevice {
public:
    struct Draw {
        TextureId texture;
        std::vector<RenderVertex> vertices;
        std::vector<std::uint32_t> indices;
        std::optional<Rect> clip;
    };
    TextureId CreateTexture(int, int, const std::uint8_t*) override {
        ++created;
        return nextTexture++;
    }
    // Handles count up from 1, so 0 stands for no texture and destroying it is not counted.
    void DestroyTexture(TextureId t) override { destroyed += t ? 1 : 0; }
    void Clear(Color c) override {
        cleared = c;
        draws.clear();
    }
    void SetClipRect(std::optional<Rect> r) override { clip = r; }
    void DrawTriangles(TextureId t, std::span<const RenderVertex> v,
                       std::span<const std::uint32_t> i) override {
        // Spans only view the caller's data, so their contents are copied, along with the clip now
        // in force.
        draws.push_back({t, {v.begin(), v.end()}, {i.begin(), i.end()}, clip});
    }
    float PixelScale() const override { return scale; }

    float scale = 1;
    std::vector<Draw> draws;
    std::optional<Rect> clip;
    Color cleared;
    int created = 0;
    int destroyed = 0;
    TextureId nextTexture = 1;
};

class CountingFonts final : public FontRasterizer {
public:
    std::optional<RasterizedText> Rasterize(const TextRequest& r) override {
        ++calls;
        last = r;
        RasterizedText t;
        // Half the pixel size per character: "Hello" at 40 gives 100 by 40.
        t.fill = Bitmap(static_cast<int>(r.text.size()) * r.pixelSize / 2, r.pixelSize);
        return t;
    }
    int calls = 0;
    TextRequest last;
};

} // namespace engine::testing
