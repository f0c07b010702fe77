#include "engine/skeleton/Curve.h"

#include <algorithm>

namespace engine {

namespace {

float BezierAxis(float t, float p1, float p2) {
    const float u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

} // namespace

float Curve::Apply(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (type) {
    case CurveType::Linear:
        return t;
    case CurveType::Stepped:
        return t >= 1 ? 1.0f : 0.0f;
    case CurveType::Bezier:
        break;
    }
    // x(s) is monotonic because the loader keeps x1 and x2 in 0..1, so bisection always converges;
    // 20 halvings put s within 1e-6, far below what a frame can show.
    float lo = 0, hi = 1, s = t;
    for (int i = 0; i < 20; ++i) {
        s = (lo + hi) * 0.5f;
        if (BezierAxis(s, x1, x2) < t) {
            lo = s;
        } else {
            hi = s;
        }
    }
    return BezierAxis(s, y1, y2);
}

} // namespace engine
