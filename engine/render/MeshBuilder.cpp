#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

Vector2 Normalized(Vector2 v) {
    const float len = v.Length();
    return len > 1e-6f ? v / len : Vector2{};
}

float SignedArea(std::span<const Vector2> pts) {
    float area = 0;
    for (std::size_t i = 0, n = pts.size(); i < n; ++i) {
        const Vector2 a = pts[i];
        const Vector2 b = pts[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    return area / 2;
}

bool IsConvex(std::span<const Vector2> pts) {
    float sign = 0;
    for (std::size_t i = 0, n = pts.size(); i < n; ++i) {
        const Vector2 a = pts[(i + 1) % n] - pts[i];
        const Vector2 b = pts[(i + 2) % n] - pts[(i + 1) % n];
        const float cross = a.x * b.y - a.y * b.x;
        if (std::abs(cross) < 1e-9f) {
            continue;
        }
        if (sign == 0) {
            sign = cross;
        } else if ((cross > 0) != (sign > 0)) {
            return false;
        }
    }
    return true;
}

// The vertex normal as the mean of the two edge normals, lengthened so the fringe keeps its
// width at corners; capped so very sharp corners do not shoot spikes.
Vector2 Miter(Vector2 n0, Vector2 n1) {
    Vector2 n = (n0 + n1) * 0.5f;
    const float len2 = n.x * n.x + n.y * n.y;
    if (len2 < 1e-6f) {
        return n0;
    }
    return n * std::min(1.0f / len2, 4.0f);
}

} // namespace

void MeshBuilder::AddPolygon(std::span<const Vector2> points, Color color, float feather) {
    solid.assign(points.size(), color);
    AddPolygon(points, solid, feather);
}

void MeshBuilder::AddPolygon(std::span<const Vector2> points, std::span<const Color> colors, float feather) {
    Polygon(points, colors, feather, true, true);
}

void MeshBuilder::AddFringe(std::span<const Vector2> points, std::span<const Color> colors, float feather) {
    if (feather > 0) {
        Polygon(points, colors, feather, false, true);
    }
}

void MeshBuilder::Polygon(std::span<const Vector2> points, std::span<const Color> colors, float feather,
                          bool inside, bool fringe) {
    const std::size_t n = points.size();
    if (n < 3 || colors.size() < n) {
        return;
    }
    const auto base = static_cast<std::uint32_t>(vertices.size());
    if (feather <= 0) {
        for (std::size_t i = 0; i < n; ++i) {
            Push(points[i], colors[i]);
        }
        Inside(points, colors, base, 1);
        return;
    }
    const float outward = SignedArea(points) >= 0 ? 1.0f : -1.0f;
    normals.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 d = Normalized(points[(i + 1) % n] - points[i]);
        normals[i] = Vector2{d.y, -d.x} * outward; // outward normal of edge i → i+1
    }
    const float half = feather / 2;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 m = Miter(normals[(i + n - 1) % n], normals[i]);
        Push(points[i] - m * half, colors[i]);
        Push(points[i] + m * half, colors[i].WithAlpha(0));
    }
    if (inside) {
        Inside(points, colors, base, 2);
    }
    for (std::uint32_t i = 0; fringe && i < n; ++i) {
        const std::uint32_t j = (i + 1) % static_cast<std::uint32_t>(n);
        const std::uint32_t in0 = base + 2 * i, out0 = in0 + 1, in1 = base + 2 * j, out1 = in1 + 1;
        Triangle(in0, in1, out1);
        Triangle(in0, out1, out0);
    }
}

void MeshBuilder::Inside(std::span<const Vector2> pts, std::span<const Color> colors, std::uint32_t base,
                         std::uint32_t stride) {
    const auto n = static_cast<std::uint32_t>(pts.size());
    auto at = [&](std::uint32_t k) { return base + stride * (k % n); };
    // Shared edges of translucent triangles can be blended twice by the software rasteriser; a fan
    // keeps those edges few and out of the way (all through the first point).
    const bool opaque =
        std::all_of(colors.begin(), colors.begin() + n, [](const Color& c) { return c.a >= 1; });
    if (!opaque || !IsConvex(pts)) {
        for (std::uint32_t i = 1; i + 1 < n; ++i) {
            Triangle(at(0), at(i), at(i + 1));
        }
        return;
    }
    // Zig-zag down both sides from the top vertex: each triangle spans the shape across but only
    // a short way down. A rasteriser that walks each triangle's bounding box (the software one
    // does) then touches each pixel about twice, where a fan from one corner touches it many times.
    std::uint32_t top = 0;
    for (std::uint32_t i = 1; i < n; ++i) {
        if (pts[i].y < pts[top].y) {
            top = i;
        }
    }
    std::uint32_t a = (top + 1) % n;
    std::uint32_t b = (top + n - 1) % n;
    Triangle(at(top), at(a), at(b));
    for (std::uint32_t step = 3; step < n; ++step) {
        const std::uint32_t na = (a + 1) % n;
        const std::uint32_t nb = (b + n - 1) % n;
        if (pts[na].y <= pts[nb].y) {
            Triangle(at(a), at(na), at(b));
            a = na;
        } else {
            Triangle(at(a), at(nb), at(b));
            b = nb;
        }
    }
}

void MeshBuilder::AddTexturedPolygon(std::span<const Vector2> points, std::span<const Vector2> uvs,
                                     Color color) {
    const std::size_t n = points.size();
    if (n < 3 || uvs.size() < n) {
        return;
    }
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (std::size_t i = 0; i < n; ++i) {
        Push(points[i], color, uvs[i]);
    }
    for (std::uint32_t i = 1; i + 1 < n; ++i) {
        Triangle(base, base + i, base + i + 1);
    }
}

void MeshBuilder::AddLine(Vector2 from, Vector2 to, float width, Color color, float feather) {
    const Vector2 pts[2] = {from, to};
    const float widths[2] = {width, width};
    const Color colors[2] = {color, color};
    AddRibbon(pts, widths, colors, feather);
}

void MeshBuilder::AddRibbon(std::span<const Vector2> centre, std::span<const float> widths,
                            std::span<const Color> colors, float feather) {
    const std::size_t n = centre.size();
    if (n < 2 || widths.size() < n || colors.size() < n) {
        return;
    }
    const auto base = static_cast<std::uint32_t>(vertices.size());
    const float half = std::max(feather, 0.0f) / 2;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 prev = centre[i > 0 ? i - 1 : i];
        const Vector2 next = centre[i + 1 < n ? i + 1 : i];
        const Vector2 t = Normalized(next - prev);
        const Vector2 side{-t.y, t.x};
        // A ribbon thinner than the fringe keeps the fringe and fades instead of vanishing.
        const float w = widths[i] / 2;
        const float inner = std::max(w - half, 0.0f);
        const float fade = feather > 0 && w < half ? std::max(w / half, 0.0f) : 1.0f;
        const Color c = colors[i].WithAlpha(colors[i].a * fade);
        Push(centre[i] + side * inner, c);
        Push(centre[i] - side * inner, c);
        Push(centre[i] + side * (inner + 2 * half), c.WithAlpha(0));
        Push(centre[i] - side * (inner + 2 * half), c.WithAlpha(0));
    }
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        const std::uint32_t a = base + 4 * i, b = a + 4;
        Triangle(a, a + 1, b + 1);
        Triangle(a, b + 1, b);
        if (feather > 0) {
            Triangle(a + 2, a, b);
            Triangle(a + 2, b, b + 2);
            Triangle(a + 1, a + 3, b + 3);
            Triangle(a + 1, b + 3, b + 1);
        }
    }
}

void MeshBuilder::AddTriangles(std::span<const RenderVertex> verts, std::span<const std::uint32_t> idx) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), verts.begin(), verts.end());
    // A triangle that names a missing vertex is dropped whole, so one bad index cannot shift
    // every triangle after it.
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        if (idx[t] < verts.size() && idx[t + 1] < verts.size() && idx[t + 2] < verts.size()) {
            Triangle(base + idx[t], base + idx[t + 1], base + idx[t + 2]);
        }
    }
}

} // namespace engine
