#pragma once

#include "engine/render/Bitmap.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/raster/RasterImage.h"
#include "engine/render/raster/TriangleRasterizer.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

/// A render device that draws on the CPU into its own RGBA frame (bytes R, G, B, A per pixel, the
/// layout of SDL_PIXELFORMAT_RGBA32): smooth-shaded, textured (bilinear), alpha-blended triangles
/// with exact shared edges. Used for headless runs, tests and screenshots without a GPU.
class SoftwareRasterDevice final : public RenderDevice {
public:
    /// A `width`×`height` frame (output pixels), `scale` output pixels per design pixel (default 1).
    SoftwareRasterDevice(int width, int height, float scale = 1);

    /// Output pixels per design pixel.
    void SetScale(float s) { scale = s; }
    /// A new frame of `width`×`height` output pixels (its textures stay); no change when the size
    /// is the same.
    void Resize(int width, int height);

    TextureId CreateTexture(int width, int height, const std::uint8_t* rgba) override;
    void DestroyTexture(TextureId texture) override;
    void Clear(Color color) override;
    void SetClipRect(std::optional<Rect> rect) override;
    void DrawTriangles(TextureId texture, std::span<const RenderVertex> vertices,
                       std::span<const std::uint32_t> indices) override;
    float PixelScale() const override { return scale; }

    /// The frame drawn so far.
    const raster::RasterImage& Frame() const { return frame; }
    /// The frame's bytes, rows of Width()·4 bytes with no padding.
    const std::uint8_t* Bytes() const { return reinterpret_cast<const std::uint8_t*>(frame.pixels.data()); }
    int Width() const { return frame.width; }
    int Height() const { return frame.height; }
    /// A copy of the frame.
    Bitmap ReadFrame() const;
    /// For a device that records draws and rasterises them itself (in bands): the frame to draw
    /// into, and a texture's pixels (null when there is none by that id).
    raster::RasterImage& Target() { return frame; }
    const raster::RasterImage* FindTexture(TextureId texture) const {
        const auto it = textures.find(texture);
        return it == textures.end() ? nullptr : &it->second;
    }

private:
    raster::RasterImage frame;
    float scale = 1;
    raster::PixelBox clip;
    std::unordered_map<TextureId, raster::RasterImage> textures;
    TextureId nextTexture = 1;
    std::vector<raster::RasterVertex> scratch;
    raster::SpanQueue spans; // empty between draw calls
};

} // namespace engine
