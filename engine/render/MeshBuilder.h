#pragma once

#include "engine/render/RenderDevice.h"

#include <span>
#include <vector>

namespace engine {

/// Collects triangles for one draw call and tessellates shapes into them. Edges are anti-aliased
/// by a fringe: a thin band whose outer vertices have alpha 0, `feather` pixels wide.
class MeshBuilder {
public:
    std::vector<RenderVertex> vertices;
    std::vector<std::uint32_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    bool Empty() const { return indices.empty(); }

    /// Fills a polygon given in order (either winding): convex, or star-shaped around its first
    /// point (a pie slice starting at its centre). `colors` has one colour per point.
    void AddPolygon(std::span<const Vector2> points, std::span<const Color> colors, float feather = 1);
    void AddPolygon(std::span<const Vector2> points, Color color, float feather = 1);
    /// Only the anti-aliased edge band of AddPolygon, for an inside filled some other way.
    void AddFringe(std::span<const Vector2> points, std::span<const Color> colors, float feather = 1);
    /// A textured polygon (no fringe: a texture has edges of its own), one uv per point.
    void AddTexturedPolygon(std::span<const Vector2> points, std::span<const Vector2> uvs, Color color);
    /// A straight line `width` pixels wide with anti-aliased sides.
    void AddLine(Vector2 from, Vector2 to, float width, Color color, float feather = 1);
    /// A strip along `centre` whose width and colour vary per point (trails, thick polylines).
    void AddRibbon(std::span<const Vector2> centre, std::span<const float> widths,
                   std::span<const Color> colors, float feather = 1);
    /// Ready-made triangles; indices count from the first of `vertices`.
    void AddTriangles(std::span<const RenderVertex> vertices, std::span<const std::uint32_t> indices);

private:
    void Polygon(std::span<const Vector2> points, std::span<const Color> colors, float feather, bool inside,
                 bool fringe);
    // Triangles covering a polygon whose i-th point is vertex base + stride·i.
    void Inside(std::span<const Vector2> points, std::span<const Color> colors, std::uint32_t base,
                std::uint32_t stride);
    std::uint32_t Push(Vector2 p, Color c, Vector2 uv = {}) {
        vertices.push_back({p, c, uv});
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    void Triangle(std::uint32_t i0, std::uint32_t i1, std::uint32_t i2) {
        indices.push_back(i0);
        indices.push_back(i1);
        indices.push_back(i2);
    }

    // Scratch buffers, kept so tessellating does not allocate once warmed up.
    std::vector<Vector2> normals;
    std::vector<Color> solid;
};

} // namespace engine
