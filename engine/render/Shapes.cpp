/*
 * Builds and cuts polygons held as lists of points, closed implicitly from the last point back to
 * the first. The Add functions append to the caller's list, so several outlines could share it,
 * while the clipping and slicing functions clear their output first. Their overloads returning a
 * vector only wrap the ones that fill a reusable buffer. Angles grow counter-clockwise where y
 * points up.
 */
#include "engine/render/Shapes.h"

#include <algorithm>
#include <cmath>

namespace engine::Shapes {
namespace {

constexpr float Pi = 3.14159265358979323846f;

// Unit vectors with y up; a value outside the enum falls back to Bottom.
Vector2 OriginDirection(RadialOrigin origin) {
    switch (origin) {
    case RadialOrigin::Bottom:
        return {0, -1};
    case RadialOrigin::Right:
        return {1, 0};
    case RadialOrigin::Top:
        return {0, 1};
    case RadialOrigin::Left:
        return {-1, 0};
    }
    return {0, -1};
}

float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// Where the ray from `c` along `dir` leaves the convex polygon.
Vector2 RayExit(std::span<const Vector2> poly, Vector2 c, Vector2 dir) {
    // Solves c + t * dir = poly[i] + u * e for each edge and keeps the largest positive t. In a
    // square from -1 to 1, going right from the middle meets the right edge at t = 1, u = 0.5.
    // With no hit, best stays 0 and c itself is returned.
    float best = 0;
    for (std::size_t i = 0, n = poly.size(); i < n; ++i) {
        const Vector2 a = poly[i] - c;
        const Vector2 e = poly[(i + 1) % n] - poly[i];
        const float denom = Cross(dir, e);
        // Skips edges parallel to the ray and zero-length edges from repeated points, which would
        // divide by zero.
        if (std::abs(denom) < 1e-9f) {
            continue;
        }
        const float t = Cross(a, e) / denom;
        const float u = Cross(a, dir) / denom;
        // The slack on u keeps a ray through a corner from slipping between its two edges through
        // rounding.
        if (t > best && u >= -1e-5f && u <= 1 + 1e-5f) {
            best = t;
        }
    }
    return c + dir * best;
}

} // namespace

int CircleSegments(float radiusPixels) {
    // About one segment per 6 px of circumference: with the anti-aliased fringe the edge still
    // looks round, and every segment costs two blended triangles in the software renderer.
    const int n = static_cast<int>(std::ceil(2 * Pi * std::max(radiusPixels, 0.0f) / 6));
    // A radius of 10 px needs 11 segments and gets 12; 100 px needs 105 and gets 96.
    return std::clamp(n, 12, 96);
}

void AddRect(const Rect& r, std::vector<Vector2>& out) {
    out.push_back({r.XMin(), r.YMin()});
    out.push_back({r.XMax(), r.YMin()});
    out.push_back({r.XMax(), r.YMax()});
    out.push_back({r.XMin(), r.YMax()});
}

void AddRoundedRect(const Rect& r, float radius, int segments, std::vector<Vector2>& out) {
    // Half the shorter side is the limit at which neighbouring arcs meet: a 2×1 rectangle asked
    // for 0.8 gets 0.5.
    radius = std::clamp(radius, 0.0f, std::min(std::abs(r.width), std::abs(r.height)) / 2);
    if (radius <= 0 || segments < 1) {
        AddRect(r, out);
        return;
    }
    const Vector2 centres[4] = {{r.XMax() - radius, r.YMin() + radius},
                                {r.XMax() - radius, r.YMax() - radius},
                                {r.XMin() + radius, r.YMax() - radius},
                                {r.XMin() + radius, r.YMin() + radius}};
    // Goes from the corner at XMax, YMin counter-clockwise, a quarter turn each. Both ends of
    // every arc are emitted, so 3 segments give 16 points and the straight sides arise between
    // arcs.
    for (int corner = 0; corner < 4; ++corner) {
        const float start = -Pi / 2 + corner * Pi / 2;
        for (int i = 0; i <= segments; ++i) {
            const float a = start + (Pi / 2) * static_cast<float>(i) / static_cast<float>(segments);
            out.push_back(
                {centres[corner].x + std::cos(a) * radius, centres[corner].y + std::sin(a) * radius});
        }
    }
}

void AddEllipse(Vector2 centre, Vector2 radii, int segments, std::vector<Vector2>& out) {
    segments = std::max(segments, 3);
    // Stops short of the full turn, since a point there would repeat the first.
    for (int i = 0; i < segments; ++i) {
        const float a = 2 * Pi * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back({centre.x + std::cos(a) * radii.x, centre.y + std::sin(a) * radii.y});
    }
}

// Keeps the part of the polygon on one side of an axis-parallel line; axis 0 tests x, any other
// value y. Since out is cleared first, polygon must not view the same storage.
void ClipAxis(std::span<const Vector2> polygon, int axis, float value, bool keepAbove,
              std::vector<Vector2>& out) {
    out.clear();
    auto coord = [axis](Vector2 p) { return axis == 0 ? p.x : p.y; };
    auto inside = [&](Vector2 p) { return keepAbove ? coord(p) >= value : coord(p) <= value; };
    for (std::size_t i = 0, n = polygon.size(); i < n; ++i) {
        const Vector2 a = polygon[i];
        const Vector2 b = polygon[(i + 1) % n];
        const bool ina = inside(a);
        const bool inb = inside(b);
        if (ina) {
            out.push_back(a);
        }
        if (ina != inb) {
            // The two ends lie on different sides, so the divisor is not zero. Cutting at 1
            // between 0 and 4 gives t = 0.25. A corner exactly on the line beside an outside one
            // is emitted twice.
            const float t = (value - coord(a)) / (coord(b) - coord(a));
            out.push_back(a + (b - a) * t);
        }
    }
}

std::vector<Vector2> ClipAxis(const std::vector<Vector2>& polygon, int axis, float value, bool keepAbove) {
    std::vector<Vector2> out;
    ClipAxis(polygon, axis, value, keepAbove, out);
    return out;
}

std::vector<Vector2> RadialSlice(const std::vector<Vector2>& polygon, Vector2 centre, RadialOrigin origin,
                                 float fraction, bool clockwise) {
    std::vector<Vector2> out;
    RadialSlice(polygon, centre, origin, fraction, clockwise, out);
    return out;
}

// Cuts a pie slice as centre, start ray exit, corners passed, end ray exit. For a square from -1
// to 1, a clockwise quarter from Top gives (0, 0), (0, 1), (1, 1), (1, 0). The polygon should be
// convex with centre inside, and must not view out's storage. Past half a turn the slice is
// concave but can still be filled as a fan from its first point.
void RadialSlice(std::span<const Vector2> polygon, Vector2 centre, RadialOrigin origin, float fraction,
                 bool clockwise, std::vector<Vector2>& out) {
    out.clear();
    fraction = Clamp01(fraction);
    if (fraction <= 0 || polygon.size() < 3) {
        return;
    }
    // At a full turn the start and end rays coincide, so the polygon is copied unchanged, without
    // the centre.
    if (fraction >= 1) {
        out.assign(polygon.begin(), polygon.end());
        return;
    }
    const Vector2 start = OriginDirection(origin);
    const float sign = clockwise ? -1.0f : 1.0f;
    const float sweep = fraction * 2 * Pi;
    // Angle of a direction from the start, measured the way the fill turns, in [0, 2π).
    auto turned = [&](Vector2 v) {
        float a = std::atan2(Cross(start, v), start.x * v.x + start.y * v.y) * sign;
        return a < 0 ? a + 2 * Pi : a;
    };
    struct Corner {
        float angle;
        Vector2 point;
    };
    thread_local std::vector<Corner> corners; // kept: a fill animating every frame does not allocate
    corners.clear();
    for (const Vector2& p : polygon) {
        const float a = turned(p - centre);
        // Corners on either boundary ray are left out because RayExit supplies those points.
        if (a > 1e-5f && a < sweep - 1e-5f) {
            corners.push_back({a, p});
        }
    }
    // The polygon may start anywhere and wind against the fill, so its own order cannot be used.
    std::sort(corners.begin(), corners.end(),
              [](const Corner& x, const Corner& y) { return x.angle < y.angle; });
    out.push_back(centre);
    out.push_back(RayExit(polygon, centre, start));
    for (const Corner& c : corners) {
        out.push_back(c.point);
    }
    const float endAngle = sweep * sign;
    out.push_back(RayExit(polygon, centre, Rotate(start, endAngle / DegToRad)));
}

// Sums signed cross products, so taking the absolute value makes winding irrelevant. A unit square
// sums to 2 and yields 1; fewer than three points yield 0.
float Area(const std::vector<Vector2>& polygon) {
    float area = 0;
    for (std::size_t i = 0, n = polygon.size(); i < n; ++i) {
        area += Cross(polygon[i], polygon[(i + 1) % n]);
    }
    return std::abs(area) / 2;
}

} // namespace engine::Shapes
