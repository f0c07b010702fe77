#pragma once

#include "engine/render/raster/RasterImage.h"

namespace engine::raster {

/// A value that varies linearly over a triangle: value(x, y) = atRef + ddx·(x − refX) + ddy·(y − refY)
/// at pixel coordinates (the reference point is the triangle's, so values stay precise), kept within
/// [min, max] (the corners' range) so rounding never overshoots.
/// Left unset until the rasterizer fills it: a triangle's shading is made for every triangle drawn.
struct AttributePlane {
    float atRef;
    float ddx;
    float ddy;
    float min;
    float max;
};

/// How one triangle colours the pixels it covers; made once per triangle, used for each of its rows.
struct TriangleShading {
    enum class Kind {
        FlatOpaque, ///< one opaque colour: rows are plain fills
        FlatBlend,  ///< one translucent colour
        Gouraud,    ///< colour and alpha interpolated from the corners
        Textured,   ///< texture times the (flat or interpolated) colour
    };
    Kind kind = Kind::FlatOpaque;
    /// The colour when it is the same at all three corners.
    Pixel flat = 0;
    bool flatColor = true;
    /// Colour channels 0..255 (red, green, blue, alpha), then texel coordinates (u, v) where an
    /// integer is a texel's left/top edge.
    AttributePlane planes[6];
    /// The reference point of the planes (pixels).
    float refX = 0;
    float refY = 0;
    const RasterImage* texture = nullptr;
    /// The texture maps one texel to one pixel, aligned: sampling is a plain read.
    bool texelAligned = false;
};

/// floor(v) for values well inside the int range, without a library call (std::floor is one on
/// plain x86-64).
inline int FloorToInt(float v) {
    const int i = static_cast<int>(v);
    return static_cast<float>(i) > v ? i - 1 : i;
}

/// Colours pixels [x0, x1) of row `y` of `row` (the target's row) as `shading` says.
void ShadeSpan(const TriangleShading& shading, Pixel* row, int y, int x0, int x1);

} // namespace engine::raster
