#include "engine/render/raster/TriangleRasterizer.h"

#include "engine/render/raster/SpanShading.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace engine::raster {
namespace {

constexpr int SubBits = 8;
constexpr std::int64_t Sub = std::int64_t{1} << SubBits;
constexpr std::int64_t Half = Sub / 2;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

/// floor(a / b) and its remainder in [0, b), for b > 0, given 1 / b: a floating guess fixed by exact
/// steps (cheaper than a 64-bit integer division, which this would do several times per triangle).
struct Division {
    std::int64_t quotient;
    std::int64_t remainder;

    Division(std::int64_t a, std::int64_t b, double inverseB)
        : quotient(static_cast<std::int64_t>(static_cast<double>(a) * inverseB)), // truncated: fixed below
          remainder(a - quotient * b) {
        while (remainder < 0) {
            --quotient;
            remainder += b;
        }
        while (remainder >= b) {
            ++quotient;
            remainder -= b;
        }
    }
};

/// Each edge a→b of a triangle is E(P) = dx·(Py − ay) − dy·(Px − ax) over sub-pixel coordinates,
/// positive inside. A pixel centre is covered when E ≥ threshold: 0 on top and left edges, 1 on the
/// others, so a centre exactly on a shared edge belongs to one triangle only.
struct EdgeFunction {
    std::int64_t value;   // E − threshold at the centre of pixel 0 of the first row
    std::int64_t stepX;   // E step per pixel to the right
    std::int64_t rowStep; // E step per row down

    EdgeFunction(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by, std::int64_t firstRow) {
        const std::int64_t dx = bx - ax;
        const std::int64_t dy = by - ay;
        const bool topLeft = (dy == 0 && dx > 0) || dy < 0;
        stepX = -dy * Sub;
        rowStep = dx * Sub;
        value = dx * (firstRow * Sub + Half - ay) - dy * (Half - ax) - (topLeft ? 0 : 1);
    }
};

/// Along a row E is linear in the pixel x, so the covered pixels are those on one side of a bound:
/// the first covered x for an edge on the triangle's left (E grows to the right), the last for one on
/// its right. The bound moves by a fixed rational amount per row, stepped exactly like a line drawer
/// with a remainder, so no division happens per row.
struct EdgeBound {
    std::int64_t bound = 0;     // first (left) or last (right) covered pixel of the row
    std::int64_t remainder = 0; // how far E is past the threshold at the bound, in [0, slope)
    std::int64_t slope = 1;     // |E step per pixel|
    std::int64_t boundStep = 0; // whole pixels the bound moves per row
    std::int64_t remainderStep = 0;
    std::int64_t carry = 0; // where the bound moves when the remainder overflows

    /// A bound that limits nothing: a stand-in for a triangle's missing second left or right edge.
    static EdgeBound Open(std::int64_t at) {
        EdgeBound b;
        b.bound = at;
        return b;
    }

    /// The bound of an edge that is not horizontal (stepX ≠ 0).
    explicit EdgeBound(const EdgeFunction& e) {
        slope = e.stepX > 0 ? e.stepX : -e.stepX;
        const double inverse = 1.0 / static_cast<double>(slope);
        const Division step(e.rowStep, slope, inverse);
        if (e.stepX > 0) {
            // First x with value + x·slope ≥ 0: ceil(−value / slope). E grows by rowStep per row,
            // so the bound moves left.
            const Division d(-e.value, slope, inverse);
            bound = d.remainder ? d.quotient + 1 : d.quotient;
            remainder = e.value + bound * slope;
            boundStep = -step.quotient;
            carry = -1;
        } else {
            // Last x with value − x·slope ≥ 0: floor(value / slope).
            const Division d(e.value, slope, inverse);
            bound = d.quotient;
            remainder = d.remainder;
            boundStep = step.quotient;
            carry = 1;
        }
        remainderStep = step.remainder;
    }

    void NextRow() {
        bound += boundStep;
        remainder += remainderStep;
        const bool over = remainder >= slope;
        remainder -= over ? slope : 0;
        bound += over ? carry : 0;
    }

private:
    EdgeBound() = default;
};

/// Narrows rows [y0, y1] to those a horizontal edge (E the same along a row) covers.
void NarrowRows(const EdgeFunction& e, int& y0, int& y1) {
    const std::int64_t rows = y1 - y0;
    if (e.rowStep > 0) { // E ≥ 0 from row ceil(−value / rowStep) on
        const std::int64_t first = e.value >= 0 ? 0 : FloorDiv(-e.value + e.rowStep - 1, e.rowStep);
        y0 += static_cast<int>(std::min(first, rows + 1));
    } else { // E ≥ 0 up to row floor(value / −rowStep)
        const std::int64_t last = e.value < 0 ? -1 : FloorDiv(e.value, -e.rowStep);
        y1 = y0 + static_cast<int>(std::min(last, rows));
    }
}

float Channel(Pixel p, int i) {
    return static_cast<float>((p >> (8 * i)) & 0xffu);
}

/// The plane through three corner values, relative to corner 0.
AttributePlane Plane(const double (&x)[3], const double (&y)[3], double inverseArea, float a0, float a1,
                     float a2) {
    const double d1 = a1 - a0;
    const double d2 = a2 - a0;
    AttributePlane p;
    p.atRef = a0;
    p.ddx = static_cast<float>((d1 * (y[2] - y[0]) - d2 * (y[1] - y[0])) * inverseArea);
    p.ddy = static_cast<float>((d2 * (x[1] - x[0]) - d1 * (x[2] - x[0])) * inverseArea);
    p.min = std::min({a0, a1, a2});
    p.max = std::max({a0, a1, a2});
    return p;
}

bool Near(float value, float want) {
    return std::abs(value - want) < 1e-4f;
}

/// Whether the texture lands one texel per pixel with texel centres on pixel centres.
bool TexelAligned(const TriangleShading& s) {
    const AttributePlane& u = s.planes[4];
    const AttributePlane& v = s.planes[5];
    if (!Near(u.ddx, 1) || !Near(u.ddy, 0) || !Near(v.ddx, 0) || !Near(v.ddy, 1)) {
        return false;
    }
    const float cx = static_cast<float>(FloorToInt(s.refX)) + 0.5f - s.refX;
    const float cy = static_cast<float>(FloorToInt(s.refY)) + 0.5f - s.refY;
    const float su = u.atRef + cx - 0.5f;
    const float sv = v.atRef + cy - 0.5f;
    auto nearInteger = [](float f) { return std::abs(f - static_cast<float>(FloorToInt(f + 0.5f))) < 1e-3f; };
    return nearInteger(su) && nearInteger(sv);
}

bool Shade(TriangleShading& s, const RasterVertex* (&v)[3], const double (&x)[3], const double (&y)[3],
           const RasterImage* texture) {
    s.flatColor = v[0]->color == v[1]->color && v[0]->color == v[2]->color;
    s.flat = v[0]->color;
    if (s.flatColor && AlphaOf(s.flat) == 0) {
        return false; // invisible
    }
    s.refX = static_cast<float>(x[0]);
    s.refY = static_cast<float>(y[0]);
    const double inverseArea = 1.0 / ((x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]));
    if (!s.flatColor || texture) {
        for (int i = 0; i < 4; ++i) {
            s.planes[i] = Plane(x, y, inverseArea, Channel(v[0]->color, i), Channel(v[1]->color, i),
                                Channel(v[2]->color, i));
        }
    }
    if (texture) {
        s.kind = TriangleShading::Kind::Textured;
        s.texture = texture;
        s.planes[4] = Plane(x, y, inverseArea, v[0]->u, v[1]->u, v[2]->u);
        s.planes[5] = Plane(x, y, inverseArea, v[0]->v, v[1]->v, v[2]->v);
        s.texelAligned = TexelAligned(s);
    } else if (!s.flatColor) {
        s.kind = TriangleShading::Kind::Gouraud;
        s.rowConstant =
            s.planes[0].ddx == 0 && s.planes[1].ddx == 0 && s.planes[2].ddx == 0 && s.planes[3].ddx == 0;
    } else {
        s.kind =
            AlphaOf(s.flat) == 255 ? TriangleShading::Kind::FlatOpaque : TriangleShading::Kind::FlatBlend;
    }
    return true;
}

/// To the nearest sub-pixel step (halves away from zero).
std::int64_t Snap(float coordinate) {
    const float scaled = coordinate * static_cast<float>(Sub);
    return static_cast<std::int64_t>(scaled + (scaled < 0 ? -0.5f : 0.5f));
}

bool Usable(const RasterVertex& p) {
    return std::abs(p.x) < GuardBandPixels && std::abs(p.y) < GuardBandPixels; // false for NaN too
}

/// Triangles whose box of pixel centres holds at most this many are covered pixel by pixel.
constexpr int SmallBoxPixels = 96;

/// The covered run of each row of a small triangle, found by testing every pixel centre of its box
/// against the three edge functions: the same centres the edge bounds would give.
struct SmallSpans {
    struct Span {
        int y, x0, x1; // pixels [x0, x1) of row y
    };
    Span spans[SmallBoxPixels];
    int count = 0;
};

SmallSpans CoveredSpans(const EdgeFunction (&e)[3], int x0, int x1, int y0, int y1) {
    SmallSpans out;
    for (int y = y0; y <= y1; ++y) {
        const std::int64_t row = y - y0;
        std::int64_t w0 = e[0].value + row * e[0].rowStep + x0 * e[0].stepX;
        std::int64_t w1 = e[1].value + row * e[1].rowStep + x0 * e[1].stepX;
        std::int64_t w2 = e[2].value + row * e[2].rowStep + x0 * e[2].stepX;
        int first = -1;
        int last = -1;
        for (int x = x0; x <= x1; ++x) {
            if ((w0 | w1 | w2) >= 0) { // all three inside
                first = first < 0 ? x : first;
                last = x;
            } else if (first >= 0) {
                break; // a triangle's run in a row is unbroken
            }
            w0 += e[0].stepX;
            w1 += e[1].stepX;
            w2 += e[2].stepX;
        }
        if (first >= 0) {
            out.spans[out.count++] = {y, first, last + 1};
        }
    }
    return out;
}

/// The rows of a triangle, each clipped to its span by the bounds of the edges on its left and
/// right. Most triangles have one edge on one side and two on the other (or one each, with a
/// horizontal edge), so the walk steps only the bounds that are there.
struct RowWalk {
    const TriangleShading& shading;
    RasterImage& target;
    SpanQueue* queue;
    int x0, x1, y0, y1;

    void Span(int y, int from, int to) const {
        if (queue) {
            queue->Shade(shading, target, y, from, to);
        } else {
            ShadeSpan(shading, target.Row(y), y, from, to);
        }
    }

    template <int Lefts, int Rights>
    void Run(const EdgeBound (&lefts)[2], const EdgeBound (&rights)[2]) const {
        EdgeBound l0 = lefts[0], l1 = lefts[1], r0 = rights[0], r1 = rights[1];
        for (int y = y0; y <= y1; ++y) {
            std::int64_t lo = std::max(std::int64_t{x0}, l0.bound);
            std::int64_t hi = std::min(std::int64_t{x1}, r0.bound);
            if constexpr (Lefts == 2) {
                lo = std::max(lo, l1.bound);
            }
            if constexpr (Rights == 2) {
                hi = std::min(hi, r1.bound);
            }
            if (lo <= hi) {
                Span(y, static_cast<int>(lo), static_cast<int>(hi) + 1);
            }
            l0.NextRow();
            r0.NextRow();
            if constexpr (Lefts == 2) {
                l1.NextRow();
            }
            if constexpr (Rights == 2) {
                r1.NextRow();
            }
        }
    }
};

} // namespace

void DrawTriangle(RasterImage& target, const PixelBox& clip, const RasterVertex& a, const RasterVertex& b,
                  const RasterVertex& c, const RasterImage* texture, SpanQueue* queue) {
    if (!Usable(a) || !Usable(b) || !Usable(c) || clip.Empty()) {
        return;
    }
    const RasterVertex* v[3] = {&a, &b, &c};
    std::int64_t sx[3];
    std::int64_t sy[3];
    for (int i = 0; i < 3; ++i) {
        sx[i] = Snap(v[i]->x);
        sy[i] = Snap(v[i]->y);
    }
    std::int64_t area2 = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sy[1] - sy[0]) * (sx[2] - sx[0]);
    if (area2 == 0) {
        return;
    }
    if (area2 < 0) { // one winding for all: inside is where every edge function is positive
        std::swap(v[1], v[2]);
        std::swap(sx[1], sx[2]);
        std::swap(sy[1], sy[2]);
    }
    // Pixel centres (p + 0.5) inside the bounds and the clip.
    const std::int64_t minX = std::min({sx[0], sx[1], sx[2]});
    const std::int64_t maxX = std::max({sx[0], sx[1], sx[2]});
    const std::int64_t minY = std::min({sy[0], sy[1], sy[2]});
    const std::int64_t maxY = std::max({sy[0], sy[1], sy[2]});
    const int x0 = static_cast<int>(std::max<std::int64_t>(clip.x0, -FloorDiv(Half - minX, Sub)));
    const int x1 = static_cast<int>(std::min<std::int64_t>(clip.x1 - 1, FloorDiv(maxX - Half, Sub)));
    int y0 = static_cast<int>(std::max<std::int64_t>(clip.y0, -FloorDiv(Half - minY, Sub)));
    int y1 = static_cast<int>(std::min<std::int64_t>(clip.y1 - 1, FloorDiv(maxY - Half, Sub)));
    if (x0 > x1 || y0 > y1) {
        return;
    }
    double fx[3];
    double fy[3];
    for (int i = 0; i < 3; ++i) {
        fx[i] = static_cast<double>(sx[i]) / Sub;
        fy[i] = static_cast<double>(sy[i]) / Sub;
    }
    const int corners[3][2] = {{0, 1}, {1, 2}, {2, 0}};
    TriangleShading shading;
    if ((x1 - x0 + 1) * (y1 - y0 + 1) <= SmallBoxPixels) {
        // Tessellated art is mostly triangles of a few pixels (fringes, curve pieces): testing each
        // pixel of the box costs less than setting up the edge bounds, and a triangle that covers
        // no pixel centre is found before its shading is worked out.
        const EdgeFunction e[3] = {EdgeFunction(sx[0], sy[0], sx[1], sy[1], y0),
                                   EdgeFunction(sx[1], sy[1], sx[2], sy[2], y0),
                                   EdgeFunction(sx[2], sy[2], sx[0], sy[0], y0)};
        const SmallSpans spans = CoveredSpans(e, x0, x1, y0, y1);
        if (spans.count == 0 || !Shade(shading, v, fx, fy, texture)) {
            return;
        }
        const RowWalk walk{shading, target, queue, x0, x1, y0, y1};
        for (int i = 0; i < spans.count; ++i) {
            const SmallSpans::Span& span = spans.spans[i];
            walk.Span(span.y, span.x0, span.x1);
        }
        return;
    }
    if (!Shade(shading, v, fx, fy, texture)) {
        return;
    }
    // Horizontal edges only limit the rows; the others bound each row's span on the left or right.
    for (const auto& [i, j] : corners) {
        const EdgeFunction e(sx[i], sy[i], sx[j], sy[j], y0);
        if (e.stepX == 0) {
            NarrowRows(e, y0, y1);
        }
    }
    constexpr std::int64_t far = std::int64_t{1} << 40;
    EdgeBound left[2] = {EdgeBound::Open(-far), EdgeBound::Open(-far)};
    EdgeBound right[2] = {EdgeBound::Open(far), EdgeBound::Open(far)};
    int lefts = 0;
    int rights = 0;
    for (const auto& [i, j] : corners) {
        const EdgeFunction e(sx[i], sy[i], sx[j], sy[j], y0);
        // A triangle has at most two edges on each side: the steps of its three edges sum to 0.
        if (e.stepX > 0 && lefts < 2) {
            left[lefts++] = EdgeBound(e);
        } else if (e.stepX < 0 && rights < 2) {
            right[rights++] = EdgeBound(e);
        }
    }
    const RowWalk walk{shading, target, queue, x0, x1, y0, y1};
    if (lefts == 2) {
        walk.Run<2, 1>(left, right);
    } else if (rights == 2) {
        walk.Run<1, 2>(left, right);
    } else {
        walk.Run<1, 1>(left, right);
    }
}

} // namespace engine::raster
