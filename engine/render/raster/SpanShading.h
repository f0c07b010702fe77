#pragma once

#include "engine/render/raster/RasterImage.h"

#include <cstdint>
#include <vector>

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
    /// Gouraud with no colour change across a row (a gradient down the rows): every span has one
    /// colour, that of its row.
    bool rowConstant = false;
};

/// floor(v) for values well inside the int range, without a library call (std::floor is one on
/// plain x86-64).
inline int FloorToInt(float v) {
    const int i = static_cast<int>(v);
    return static_cast<float>(i) > v ? i - 1 : i;
}

/// Colours pixels [x0, x1) of row `y` of `row` (the target's row) as `shading` says.
void ShadeSpan(const TriangleShading& shading, Pixel* row, int y, int x0, int x1);

/// Spans of one colour held back per row, so that the spans of neighbouring triangles of one
/// colour (a polygon cut into long thin triangles, a gradient cut into bands) are filled as one
/// run: the same pixels, with the set-up of one span instead of one per triangle per row.
///
/// Each row holds at most one waiting span. A span of one colour (a flat fill or blend, or a
/// gradient span whose colour does not change along it) that continues the row's waiting span on
/// the left or the right with the same colour joins it; anything else fills the waiting span
/// first, so the pixels of each row are coloured in the order they were drawn. Rows are
/// independent, so the result is the same pixels as drawing each span at once.
class SpanQueue {
public:
    /// Colours pixels [x0, x1) of row `y` of `target` as ShadeSpan does, possibly later (at the
    /// latest at Flush).
    void Shade(const TriangleShading& shading, RasterImage& target, int y, int x0, int x1);
    /// Fills every waiting span into `target`. Call it before the pixels are read or drawn by
    /// anything that does not go through the queue.
    void Flush(RasterImage& target);

private:
    struct Waiting {
        std::int32_t x0 = 0;
        std::int32_t x1 = 0; // x1 == x0: nothing waits on the row
        Pixel color = 0;
        bool listed = false; // in `dirty`
    };
    void FillWaiting(RasterImage& target, int y);

    std::vector<Waiting> rows;
    std::vector<std::int32_t> dirty; // rows with a waiting span
};

} // namespace engine::raster
