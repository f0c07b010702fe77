#pragma once

#include "engine/render/raster/PixelOps.h"

#include <cstddef>
#include <vector>

namespace engine::raster {

/// A block of packed pixels, rows top to bottom with no padding: a draw target or a texture.
struct RasterImage {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;

    RasterImage() = default;
    RasterImage(int w, int h, Pixel fill = 0)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}

    Pixel* Row(int y) { return pixels.data() + static_cast<std::ptrdiff_t>(y) * width; }
    const Pixel* Row(int y) const { return pixels.data() + static_cast<std::ptrdiff_t>(y) * width; }
    Pixel At(int x, int y) const { return Row(y)[x]; }
};

/// Pixels [x0, x1) × [y0, y1) that may be drawn.
struct PixelBox {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

} // namespace engine::raster
