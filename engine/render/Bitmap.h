#pragma once

#include "engine/base/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

/// Pixels in memory: `width`×`height` RGBA8, rows top to bottom, not premultiplied.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Bitmap() = default;
    Bitmap(int w, int h)
        : width(w), height(h), rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0) {}
    bool Empty() const { return width <= 0 || height <= 0; }
};

/// An image to draw: shared pixels with how big they are in the world.
struct Sprite {
    std::shared_ptr<const Bitmap> bitmap;
    /// Bitmap pixels per world unit (default 100).
    float pixelsPerUnit = 100;
    /// The point of the image at the object's position, 0..1 from the bottom left (default centre).
    Vector2 pivot{0.5f, 0.5f};

    bool IsValid() const { return bitmap && !bitmap->Empty(); }
};

} // namespace engine
