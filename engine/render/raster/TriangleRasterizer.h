#pragma once

#include "engine/render/raster/RasterImage.h"
#include "engine/render/raster/SpanShading.h"

namespace engine::raster {

/// A triangle corner in target pixels (origin top left, y down), its colour, and its texture
/// coordinate in texels (0 is the texture's left/top edge, its width the right edge).
struct RasterVertex {
    float x = 0;
    float y = 0;
    Pixel color = 0xffffffffu;
    float u = 0;
    float v = 0;
};

/// Corners farther out than this many pixels are taken as broken geometry and not drawn: it keeps
/// the fixed-point edge arithmetic far from overflowing.
inline constexpr float GuardBandPixels = 65536;

/// Fills the pixels of `target` inside `clip` whose centres the triangle covers, blending
/// "over" with the interpolated colour (times `texture`, bilinear, when not null).
///
/// Corners are snapped to 1/256 pixel and coverage is decided by exact integer edge functions with
/// the top-left rule, so triangles sharing an edge cover each pixel along it exactly once.
///
/// With a `queue`, spans of one colour may wait in it to be joined with the next triangle's: the
/// pixels are final once the queue is flushed.
void DrawTriangle(RasterImage& target, const PixelBox& clip, const RasterVertex& a, const RasterVertex& b,
                  const RasterVertex& c, const RasterImage* texture, SpanQueue* queue = nullptr);

} // namespace engine::raster
