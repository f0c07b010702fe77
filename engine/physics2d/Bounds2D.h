#pragma once

#include "engine/base/Math.h"

namespace engine {

/// An axis-aligned box in world units. Touching edges count as overlapping.
struct Bounds2D {
    Vector2 min;
    Vector2 max;

    constexpr bool Contains(Vector2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    constexpr bool Overlaps(const Bounds2D& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
    constexpr Vector2 Center() const { return (min + max) * 0.5f; }
    constexpr Vector2 Size() const { return max - min; }
};

} // namespace engine
