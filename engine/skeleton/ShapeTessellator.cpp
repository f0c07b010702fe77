/*
 * Turns outlines and paths into triangles appended to an Attachment. Each vertex carries a
 * position, an extrude direction and a colour; solid parts have no extrude, while the fringe
 * vertices are clear and lie on the solid edge until the drawing side pushes them out, which makes
 * the soft border. SmoothPoints, EllipsePoints and RoundedRectPoints prepare point lists, and
 * TessellateClosedShape and TessellateStroke consume them. Rings are added one after another, and
 * the index where each begins is noted first, because Band and Triangulate address vertices by
 * that base.
 */
#include "engine/skeleton/ShapeTessellator.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float Pi = 3.14159265358979323846f;
// Sharp corners would push a miter far out; past this factor the corner is simply clipped short.
constexpr float MiterLimit = 3.0f;

// Positive when b turns left from a with y up, which is how the code below tells convex corners
// and winding.
float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}
float Dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}
Vector2 Normalized(Vector2 v) {
    const float len = v.Length();
    // A vector too short to have a direction becomes exactly zero, and Miter tests for that.
    return len > 1e-12f ? v / len : Vector2{0, 0};
}
// The normal to the right of travel: outwards for a counter-clockwise ring.
Vector2 RightNormal(Vector2 d) {
    // Travelling along (1,0), the bottom edge of a counter-clockwise ring, gives (0,-1), which
    // points out of the shape.
    return Normalized({d.y, -d.x});
}

// The offset direction at a corner between two edge normals, lengthened so that both edges
// move by one unit.
Vector2 Miter(Vector2 n0, Vector2 n1) {
    Vector2 m = Normalized(n0 + n1);
    // Opposite normals cancel where a path doubles back on itself, so there is no bisector and one
    // edge's normal stands in.
    if (m == Vector2{0, 0}) {
        return n0;
    }
    const float d = Dot(m, n0);
    // For normals (0,-1) and (1,0) the bisector is (0.707,-0.707) and d is 0.707, so the result is
    // (1,-1): one unit out from both edges. The limit takes over once d falls below 1/3.
    return m * std::min(d > 1e-4f ? 1.0f / d : MiterLimit, MiterLimit);
}

// Only ever appends to the attachment, so several shapes can share one; the indices it takes and
// returns count from the attachment's first vertex.
class Builder {
public:
    explicit Builder(Attachment& out_) : out(out_) {}
    std::uint32_t Add(Vector2 p, Vector2 extrude, Color c) {
        out.vertices.push_back({p, extrude, c});
        return std::uint32_t(out.vertices.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        out.indices.insert(out.indices.end(), {a, b, c});
    }
    // The corners must come in order round the quad, which is split along the diagonal from a to
    // c.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // Joins ring `a` (i) to ring `b` (i) with quads, closed or open.
    void Band(std::uint32_t a, std::uint32_t b, std::size_t n, bool closed) {
        // A closed ring has n quads, the last one joining point n - 1 to point 0; an open one has
        // n - 1. n must be at least 1, or the subtraction wraps round.
        const std::size_t last = closed ? n : n - 1;
        for (std::size_t i = 0; i < last; ++i) {
            const std::uint32_t j = std::uint32_t((i + 1) % n);
            Quad(a + std::uint32_t(i), a + j, b + j, b + std::uint32_t(i));
        }
    }

private:
    Attachment& out;
};

// Expects a counter-clockwise triangle. Points on an edge count as inside.
bool InsideTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

// A convex counter-clockwise ring (every turn to the left, up and down once) cut in a zig-zag
// from its highest point down both sides: each triangle spans the shape across but only a short
// way up or down. Ear clipping fans a convex ring from one corner into long thin triangles that
// each cross most rows, and the software rasteriser walks a triangle row by row. The pixels are
// the same either way: shared edges are exact.
bool ZigZagConvex(const std::vector<Vector2>& p, std::uint32_t base, Builder& b) {
    // Nothing is added to the builder until the ring has passed every test, so Triangulate can
    // start over after a false.
    const std::size_t n = p.size();
    int changes = 0;
    float firstDy = 0;
    float lastDy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 prev = p[(i + n - 1) % n], next = p[(i + 1) % n];
        // The small tolerance lets straight runs and rounding noise through; a real right turn is
        // refused.
        if (Cross(p[i] - prev, next - p[i]) < -1e-9f) {
            return false;
        }
        const float dy = next.y - p[i].y;
        if (dy != 0) {
            // Counts switches between rising and falling and ignores level edges.
            changes += lastDy != 0 && (dy > 0) != (lastDy > 0);
            firstDy = firstDy != 0 ? firstDy : dy;
            lastDy = dy;
        }
    }
    // Closes the loop by comparing the last sloping edge with the first. A square rises once and
    // falls once, which gives 2; a five-pointed star drawn in one stroke turns left all the way
    // but gives 4.
    changes += firstDy != 0 && (firstDy > 0) != (lastDy > 0);
    if (changes > 2) {
        return false; // winds round more than once
    }
    std::size_t top = 0;
    for (std::size_t i = 1; i < n; ++i) {
        if (p[i].y > p[top].y) {
            top = i;
        }
    }
    std::size_t left = (top + 1) % n;      // counter-clockwise from the top
    std::size_t right = (top + n - 1) % n; // clockwise
    b.Triangle(base + std::uint32_t(top), base + std::uint32_t(left), base + std::uint32_t(right));
    // Each further triangle uses up one more point, so n points give n - 2 triangles and a plain
    // triangle skips the loop.
    for (std::size_t made = 3; made < n; ++made) {
        const std::size_t nextLeft = (left + 1) % n;
        const std::size_t nextRight = (right + n - 1) % n;
        // Stepping to the higher of the two candidates keeps both sides descending together. In
        // the last round both are the same point, and the tie goes left.
        if (p[nextLeft].y >= p[nextRight].y) {
            b.Triangle(base + std::uint32_t(left), base + std::uint32_t(nextLeft),
                       base + std::uint32_t(right));
            left = nextLeft;
        } else {
            b.Triangle(base + std::uint32_t(left), base + std::uint32_t(nextRight),
                       base + std::uint32_t(right));
            right = nextRight;
        }
    }
    return true;
}

// Ear clipping of a counter-clockwise ring. Self-intersecting input finds no ear at some point;
// the rest is then fanned, which draws something rather than nothing.
void Triangulate(const std::vector<Vector2>& p, std::uint32_t base, Builder& b) {
    if (ZigZagConvex(p, base, b)) {
        return;
    }
    // The ring holds positions within p; base is added only when a triangle is written.
    std::vector<std::uint32_t> ring(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
        ring[i] = std::uint32_t(i);
    }
    while (ring.size() > 3) {
        const std::size_t n = ring.size();
        bool clipped = false;
        for (std::size_t i = 0; i < n && !clipped; ++i) {
            const std::uint32_t ia = ring[(i + n - 1) % n], ib = ring[i], ic = ring[(i + 1) % n];
            // A corner that turns right or runs straight cannot be an ear.
            if (Cross(p[ib] - p[ia], p[ic] - p[ib]) <= 1e-9f) {
                continue;
            }
            bool empty = true;
            for (std::uint32_t k : ring) {
                // Points that coincide with a corner of the ear are ignored, otherwise an outline
                // that touches itself at a point would block its own ears.
                if (k != ia && k != ib && k != ic && p[k] != p[ia] && p[k] != p[ib] && p[k] != p[ic] &&
                    InsideTriangle(p[k], p[ia], p[ib], p[ic])) {
                    empty = false;
                    break;
                }
            }
            if (empty) {
                b.Triangle(base + ia, base + ib, base + ic);
                // Cutting off one corner changes its neighbours, so the search starts again from
                // the shortened ring.
                ring.erase(ring.begin() + std::ptrdiff_t(i));
                clipped = true;
            }
        }
        if (!clipped) {
            break;
        }
    }
    // In the normal case three points are left and this writes the last triangle; after a failed
    // search it fans whatever remains.
    for (std::size_t i = 1; i + 1 < ring.size(); ++i) {
        b.Triangle(base + ring[0], base + ring[i], base + ring[i + 1]);
    }
}

} // namespace

// Points and colours go in pairs, so colors needs at least as many elements as points. Fewer than
// three distinct points add nothing.
void TessellateClosedShape(std::vector<Vector2> points, std::vector<Color> colors, const ShapeStyle& style,
                           Attachment& out) {
    // Repeated points have no edge direction; drop them (with their colours).
    std::vector<Vector2> p;
    std::vector<Color> c;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (p.empty() || (points[i] - p.back()).Length() > 1e-6f) {
            p.push_back(points[i]);
            c.push_back(colors[i]);
        }
    }
    // A ring whose last point repeats the first would have an edge of no length at the seam.
    while (p.size() > 1 && (p.front() - p.back()).Length() <= 1e-6f) {
        p.pop_back();
        c.pop_back();
    }
    if (p.size() < 3) {
        return;
    }
    // This is twice the signed area; only its sign is used.
    float area = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        area += Cross(p[i], p[(i + 1) % p.size()]);
    }
    // The outward normals and the triangulation both rely on counter-clockwise order. The colours
    // are reversed along with the points to stay matched.
    if (area < 0) {
        std::reverse(p.begin(), p.end());
        std::reverse(c.begin(), c.end());
    }
    const std::size_t n = p.size();
    std::vector<Vector2> miter(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 prev = p[(i + n - 1) % n], next = p[(i + 1) % n];
        miter[i] = Miter(RightNormal(p[i] - prev), RightNormal(next - p[i]));
    }

    Builder b(out);
    std::uint32_t fill = 0;
    // The fill's first index is kept because, without an outline, the fringe is joined to these
    // same vertices.
    if (style.fill) {
        fill = std::uint32_t(out.vertices.size());
        for (std::size_t i = 0; i < n; ++i) {
            b.Add(p[i], {0, 0}, c[i]);
        }
        Triangulate(p, fill, b);
    }
    if (style.outlineWidth > 0) {
        // The outline is centred on the shape's edge: a width of 4 reaches 2 units inwards and 2
        // outwards.
        const float hw = style.outlineWidth * 0.5f;
        // The clear colour differs from the solid one only in alpha, so the border fades without
        // shifting its hue.
        const Color solid = style.outline, clear = style.outline.WithAlpha(0);
        const std::uint32_t innerFringe = std::uint32_t(out.vertices.size());
        for (std::size_t i = 0; i < n; ++i) {
            // Sits exactly on the inner solid ring and extrudes towards the inside, so this band
            // has no width until the fringe is applied.
            b.Add(p[i] - miter[i] * hw, miter[i] * -1.0f, clear);
        }
        const std::uint32_t inner = std::uint32_t(out.vertices.size());
        for (std::size_t i = 0; i < n; ++i) {
            b.Add(p[i] - miter[i] * hw, {0, 0}, solid);
        }
        const std::uint32_t outer = std::uint32_t(out.vertices.size());
        for (std::size_t i = 0; i < n; ++i) {
            b.Add(p[i] + miter[i] * hw, {0, 0}, solid);
        }
        const std::uint32_t outerFringe = std::uint32_t(out.vertices.size());
        for (std::size_t i = 0; i < n; ++i) {
            b.Add(p[i] + miter[i] * hw, miter[i], clear);
        }
        b.Band(innerFringe, inner, n, true);
        b.Band(inner, outer, n, true);
        // No fringe is made for the fill in this branch, since its edge lies along the middle of
        // the outline.
        b.Band(outer, outerFringe, n, true);
    } else if (style.fill) {
        // Each fringe vertex takes the colour of its own point, so a fill with varying colours
        // fades out in the matching colour.
        const std::uint32_t fringe = std::uint32_t(out.vertices.size());
        for (std::size_t i = 0; i < n; ++i) {
            b.Add(p[i], miter[i], c[i].WithAlpha(0));
        }
        b.Band(fill, fringe, n, true);
    }
}

// Lays the path out as four parallel rows, fringe, left edge, right edge and fringe, and then
// closes both ends. Fewer than two distinct points or no width adds nothing.
void TessellateStroke(std::vector<Vector2> points, Color color, float width, bool roundCaps,
                      Attachment& out) {
    std::vector<Vector2> p;
    for (Vector2 q : points) {
        if (p.empty() || (q - p.back()).Length() > 1e-6f) {
            p.push_back(q);
        }
    }
    if (p.size() < 2 || width <= 0) {
        return;
    }
    const std::size_t n = p.size();
    const float hw = width * 0.5f;
    // Left normals, mitred at inner points.
    std::vector<Vector2> m(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The right normal of the reversed edge is the left normal of the edge: travelling along
        // (1,0) gives (0,1).
        const Vector2 l0 = i > 0 ? RightNormal(p[i - 1] - p[i]) : Vector2{};
        const Vector2 l1 = i + 1 < n ? RightNormal(p[i] - p[i + 1]) : Vector2{};
        // End points have a single edge and take its normal unchanged, which keeps the ends square
        // to the path.
        m[i] = i == 0 ? l1 : i + 1 == n ? l0 : Miter(l0, l1);
    }
    const Color clear = color.WithAlpha(0);
    Builder b(out);
    const std::uint32_t leftFringe = std::uint32_t(out.vertices.size());
    for (std::size_t i = 0; i < n; ++i) {
        b.Add(p[i] + m[i] * hw, m[i], clear);
    }
    const std::uint32_t left = std::uint32_t(out.vertices.size());
    for (std::size_t i = 0; i < n; ++i) {
        b.Add(p[i] + m[i] * hw, {0, 0}, color);
    }
    const std::uint32_t right = std::uint32_t(out.vertices.size());
    for (std::size_t i = 0; i < n; ++i) {
        b.Add(p[i] - m[i] * hw, {0, 0}, color);
    }
    const std::uint32_t rightFringe = std::uint32_t(out.vertices.size());
    for (std::size_t i = 0; i < n; ++i) {
        b.Add(p[i] - m[i] * hw, m[i] * -1.0f, clear);
    }
    b.Band(leftFringe, left, n, false);
    b.Band(left, right, n, false);
    b.Band(right, rightFringe, n, false);

    for (int end = 0; end < 2; ++end) {
        const std::size_t i = end == 0 ? 0 : n - 1;
        // Points out of the stroke, away from the neighbouring point.
        const Vector2 back = Normalized(end == 0 ? p[0] - p[1] : p[n - 1] - p[n - 2]);
        const Vector2 side = end == 0 ? m[0] : m[n - 1] * -1.0f; // turns from left to right round the end
        if (roundCaps) {
            constexpr int Steps = 8;
            const std::uint32_t centre = b.Add(p[i], {0, 0}, color);
            const std::uint32_t arc = std::uint32_t(out.vertices.size());
            // Nine points in steps of 22.5 degrees run from side, through back at the fourth step,
            // to the opposite side.
            for (int s = 0; s <= Steps; ++s) {
                const float a = Pi * float(s) / Steps;
                const Vector2 dir = side * std::cos(a) + back * std::sin(a);
                b.Add(p[i] + dir * hw, {0, 0}, color);
            }
            const std::uint32_t arcFringe = std::uint32_t(out.vertices.size());
            for (int s = 0; s <= Steps; ++s) {
                const float a = Pi * float(s) / Steps;
                const Vector2 dir = side * std::cos(a) + back * std::sin(a);
                // The direction itself has unit length, so the fringe has the same width all round
                // the cap.
                b.Add(p[i] + dir * hw, dir, clear);
            }
            for (int s = 0; s < Steps; ++s) {
                b.Triangle(centre, arc + s, arc + s + 1);
            }
            b.Band(arc, arcFringe, Steps + 1, false);
        } else {
            // A flat cap adds no solid length; it only gives the end a soft edge.
            const std::uint32_t a = b.Add(p[i] + side * hw, {0, 0}, color);
            const std::uint32_t c = b.Add(p[i] - side * hw, {0, 0}, color);
            // The sum of both directions moves the corner one fringe width past the end and one
            // sideways, where it meets the fringe along the stroke's side.
            const std::uint32_t af = b.Add(p[i] + side * hw, back + side, clear);
            const std::uint32_t cf = b.Add(p[i] - side * hw, back - side, clear);
            b.Quad(a, c, cf, af);
        }
    }
}

// Cuts corners by replacing each segment with its points at one quarter and three quarters. Every
// pass doubles the number of points, open or closed, so 4 points become 32 after three passes.
// colors may be null; otherwise it must match points in length.
void SmoothPoints(std::vector<Vector2>& points, std::vector<Color>* colors, int iterations, bool closed) {
    for (int it = 0; it < iterations && points.size() >= 3; ++it) {
        const std::size_t n = points.size();
        const std::size_t segments = closed ? n : n - 1;
        std::vector<Vector2> p;
        std::vector<Color> c;
        p.reserve(segments * 2 + 2);
        // An open path keeps its end points, which the cutting would otherwise pull inwards.
        if (!closed) {
            p.push_back(points.front());
            if (colors) {
                c.push_back(colors->front());
            }
        }
        for (std::size_t i = 0; i < segments; ++i) {
            const std::size_t j = (i + 1) % n;
            // A segment from (0,0) to (4,0) yields (1,0) and (3,0); the colours below are blended
            // by the same fractions.
            p.push_back(points[i] * 0.75f + points[j] * 0.25f);
            p.push_back(points[i] * 0.25f + points[j] * 0.75f);
            if (colors) {
                c.push_back(Lerp((*colors)[i], (*colors)[j], 0.25f));
                c.push_back(Lerp((*colors)[i], (*colors)[j], 0.75f));
            }
        }
        if (!closed) {
            p.push_back(points.back());
            if (colors) {
                c.push_back(colors->back());
            }
        }
        // Points and colours are replaced together, so the next pass sees lists of equal length
        // again.
        points = std::move(p);
        if (colors) {
            *colors = std::move(c);
        }
    }
}

// Starts at the right and, for positive radii, runs counter-clockwise without repeating the first
// point: 4 segments give right, top, left and bottom. segments must not be negative, as it sets
// the reserved size.
std::vector<Vector2> EllipsePoints(float cx, float cy, float rx, float ry, int segments) {
    std::vector<Vector2> p;
    p.reserve(std::size_t(segments));
    for (int i = 0; i < segments; ++i) {
        const float a = 2 * Pi * float(i) / float(segments);
        p.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return p;
}

std::vector<Vector2> RoundedRectPoints(float cx, float cy, float width, float height, float radius,
                                       int cornerSegments) {
    const float hx = width * 0.5f, hy = height * 0.5f;
    // The radius is held to half the shorter side, so a 10 by 4 rectangle with radius 5 gets 2.
    // Neither dimension may be negative, since clamp needs its upper bound to be at least the
    // lower.
    const float r = std::clamp(radius, 0.0f, std::min(hx, hy));
    if (r <= 0 || cornerSegments < 1) {
        // Counter-clockwise from the lower left, the same direction as the rounded form.
        return {{cx - hx, cy - hy}, {cx + hx, cy - hy}, {cx + hx, cy + hy}, {cx - hx, cy + hy}};
    }
    // Corner centres counter-clockwise from the lower right, each sweeping a quarter turn.
    const Vector2 centres[4] = {{cx + hx - r, cy - hy + r},
                                {cx + hx - r, cy + hy - r},
                                {cx - hx + r, cy + hy - r},
                                {cx - hx + r, cy - hy + r}};
    std::vector<Vector2> p;
    for (int corner = 0; corner < 4; ++corner) {
        for (int s = 0; s <= cornerSegments; ++s) {
            // Corner 0 sweeps from -90 to 0 degrees, and each later corner starts a quarter turn
            // further on. Both ends of a sweep are included, so neighbouring arcs share a point
            // when the radius fills a side; TessellateClosedShape drops such repeats.
            const float a = Pi * 0.5f * (float(corner) - 1 + float(s) / float(cornerSegments));
            p.push_back(centres[corner] + Vector2{std::cos(a), std::sin(a)} * r);
        }
    }
    return p;
}

} // namespace engine
