#pragma once

#include "engine/render/Affine2.h"
#include "engine/render/Bitmap.h"
#include "engine/render/FontRasterizer.h"
#include "engine/render/Gradient.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"

#include <optional>
#include <span>

namespace engine {

enum class VerticalAlign { Top, Middle, Bottom };

/// Draws in design pixels through a device, batching consecutive triangles that share a texture
/// and a clip rectangle into one draw call. Everything is drawn in the order asked for.
class Painter {
public:
    /// `texts` may be null: text is then skipped.
    Painter(RenderDevice& device, TextureCache& textures, TextCache* texts);

    RenderDevice& Device() { return device; }
    /// Output pixels per design pixel.
    float PixelScale() const { return device.PixelScale(); }

    /// The mesh collecting triangles drawn with `texture` (0: plain colour) under the current clip.
    MeshBuilder& Batch(TextureId texture);
    /// Limits what follows to `screenRect` (design pixels); nullopt removes the limit.
    void SetClip(std::optional<Rect> screenRect);
    std::optional<Rect> Clip() const { return clip; }
    /// Sends what has been collected to the device.
    void Flush();

    /// The texture of a bitmap (uploaded on first use).
    TextureId Texture(const std::shared_ptr<const Bitmap>& bitmap) { return textures.Get(bitmap); }

    /// Fills a polygon given in some local frame and mapped to the screen by `toScreen`.
    /// `colors` has one colour per point (empty: `color` everywhere).
    void FillPolygon(std::span<const Vector2> local, const Affine2& toScreen, Color color,
                     std::span<const Color> colors = {});
    /// Fills a local polygon with a linear gradient from `from` to `to` across `localBounds`
    /// (bottom to top or left to right). Unrotated, it is drawn as bands of one colour each, about
    /// one per colour step, which the software renderer fills far faster than per-pixel blending.
    void FillGradient(std::span<const Vector2> local, const Affine2& toScreen, Gradient::Direction direction,
                      Color from, Color to, const Rect& localBounds);
    /// Draws `bitmap` over a local polygon; uvs are taken from each point's place in `uvRect`
    /// (y up: its bottom edge is the bitmap's last row).
    void ImagePolygon(const std::shared_ptr<const Bitmap>& bitmap, std::span<const Vector2> local,
                      const Rect& uvRect, const Affine2& toScreen, Color color);
    /// Draws text inside a local box (y up). Sizes in `request` are in design pixels.
    void DrawText(const TextRequest& request, const Rect& box, const Affine2& toScreen,
                  VerticalAlign vertical, Color color, Color outlineColor);
    /// Rasterises `request` as DrawText would in a box `boxWidth` design pixels wide, and draws
    /// nothing: a text about to appear is made ahead of its frame (one already made costs a
    /// look-up).
    void PrepareText(const TextRequest& request, float boxWidth);

private:
    // `request` in output pixels, for a box `boxWidth` design pixels wide (in `scaled`).
    const TextRequest& Scaled(const TextRequest& request, float boxWidth);
    void DrawDigits(const TextCache::DigitRun& run, const Vector2 (&screen)[4], Color color,
                    Color outlineColor);

    RenderDevice& device;
    TextureCache& textures;
    TextCache* texts;
    MeshBuilder batch;
    TextureId batchTexture = 0;
    std::optional<Rect> clip;
    std::vector<Vector2> screenPoints; // scratch
    std::vector<Vector2> uvs;          // scratch
    std::vector<Color> colors;         // scratch
    std::vector<Vector2> clipped;      // scratch: a gradient band, cut on one side
    std::vector<Vector2> band;         // scratch: ... and on the other
    TextRequest scaled;                // scratch: a text request in output pixels
};

} // namespace engine
