/*
 * Stores a rectangle as a corner plus a size and works out edges, centre and overlap from them on
 * demand. YMin is the lower edge where y points up and the upper edge where it points down.
 */
#pragma once

#include "engine/base/Math.h"

#include <algorithm>

namespace engine {

/// An axis-aligned rectangle: its minimum corner and its size (world units or pixels).
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    // All four edges count as inside, so a point on the border of two adjacent rectangles is in
    // both.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    constexpr bool operator==(const Rect&) const = default;

    static constexpr Rect FromMinMax(Vector2 min, Vector2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }
    /// The overlap of two rectangles (zero-sized when they do not meet).
    static Rect Intersect(const Rect& a, const Rect& b) {
        const float x0 = std::max(a.x, b.x);
        const float y0 = std::max(a.y, b.y);
        // Clamping to x0 stops a negative width: spans 0..10 and 20..30 give x0 = 20 and x1 =
        // max(20, 10) = 20.
        const float x1 = std::max(x0, std::min(a.XMax(), b.XMax()));
        const float y1 = std::max(y0, std::min(a.YMax(), b.YMax()));
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

} // namespace engine
