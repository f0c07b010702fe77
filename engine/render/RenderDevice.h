#pragma once

#include "engine/base/Math.h"
#include "engine/render/Rect.h"

#include <cstdint>
#include <optional>
#include <span>

namespace engine {

/// A texture made by a render device; 0 means none (untextured drawing).
using TextureId = std::uint32_t;

/// One corner of a drawn triangle. Position in design pixels (origin top left, y down), texture
/// coordinate 0..1 (v down), colour multiplied into the texture.
struct RenderVertex {
    Vector2 position;
    Color color;
    Vector2 uv;
};

/// What the renderer draws through: textures from pixels and indexed triangles. The backend
/// implements it (the SDL one over SDL_RenderGeometry); tests use a recording one.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    /// A texture from `width`×`height` RGBA8 pixels (not premultiplied); 0 when it cannot be made.
    virtual TextureId CreateTexture(int width, int height, const std::uint8_t* rgba) = 0;
    virtual void DestroyTexture(TextureId texture) = 0;
    /// Starts a frame: fills the whole design space with `color`.
    virtual void Clear(Color color) = 0;
    /// Limits drawing to `rect` (design pixels); nullopt draws everywhere.
    virtual void SetClipRect(std::optional<Rect> rect) = 0;
    /// Draws triangles (three indices each) with `texture` (0: plain colour), alpha blended.
    virtual void DrawTriangles(TextureId texture, std::span<const RenderVertex> vertices,
                               std::span<const std::uint32_t> indices) = 0;
    /// Output pixels per design pixel; text is rasterised at this scale so it stays sharp.
    virtual float PixelScale() const = 0;
};

} // namespace engine
