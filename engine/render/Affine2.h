#pragma once

#include "engine/base/Math.h"

#include <cmath>

namespace engine {

class Transform;

/// A 2D affine map: p' = (a·x + c·y + tx, b·x + d·y + ty).
struct Affine2 {
    float a = 1;
    float b = 0;
    float c = 0;
    float d = 1;
    float tx = 0;
    float ty = 0;

    constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// This map followed by `next`.
    constexpr Affine2 Then(const Affine2& n) const {
        return {n.a * a + n.c * b, n.b * a + n.d * b,          n.a * c + n.c * d,
                n.b * c + n.d * d, n.a * tx + n.c * ty + n.tx, n.b * tx + n.d * ty + n.ty};
    }
    /// The inverse map; the identity when this one is singular.
    Affine2 Inverse() const {
        const float det = a * d - b * c;
        if (std::abs(det) < 1e-12f) {
            return {};
        }
        const float i = 1 / det;
        return {d * i, -b * i, -c * i, a * i, (c * ty - d * tx) * i, (b * tx - a * ty) * i};
    }
    /// The mean length a unit grows to (for choosing curve detail and line widths).
    float ScaleFactor() const { return std::sqrt(std::abs(a * d - b * c)); }

    /// The map whose images of (0,0), (1,0) and (0,1) are `origin`, `xAxis` and `yAxis`.
    static constexpr Affine2 FromPoints(Vector2 origin, Vector2 xAxis, Vector2 yAxis) {
        return {xAxis.x - origin.x, xAxis.y - origin.y, yAxis.x - origin.x,
                yAxis.y - origin.y, origin.x,           origin.y};
    }
    static constexpr Affine2 Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static constexpr Affine2 Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
};

/// Local space of `transform` to world space (works with any transform that overrides the
/// parent mapping, such as a UI rect transform).
Affine2 LocalToWorld(const Transform& transform);

} // namespace engine
