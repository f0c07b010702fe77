/*
 * Measures the triangles that tessellation produces: their summed area is compared with the exact
 * area of the polygon or ribbon, and vertex alpha tells the solid part from the fringe. One
 * parameterised test runs four outlines in both windings, first without a fringe and then with
 * one; the other tests feed ribbons and raw triangles to MeshBuilder directly. Areas are added
 * unsigned, so overlapping triangles count twice and show up as an excess.
 */
#include "engine/render/MeshBuilder.h"
#include "engine/render/Shapes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

float TriangleArea(const MeshBuilder& m, bool opaqueOnly) {
    float area = 0;
    // Comparing t + 2 with the size skips an incomplete last triple and copes with an empty mesh
    // without unsigned underflow.
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const RenderVertex& a = m.vertices[m.indices[t]];
        const RenderVertex& b = m.vertices[m.indices[t + 1]];
        const RenderVertex& c = m.vertices[m.indices[t + 2]];
        // One clear corner marks a triangle as fringe, so what remains is the solid part.
        if (opaqueOnly && (a.color.a == 0 || b.color.a == 0 || c.color.a == 0)) {
            continue;
        }
        // Half the absolute cross product of two edges, so winding does not matter: (0, 0), (100,
        // 0), (100, 50) gives |100 * 50 - 100 * 0| / 2 = 2500.
        area += std::abs((b.position.x - a.position.x) * (c.position.y - a.position.y) -
                         (c.position.x - a.position.x) * (b.position.y - a.position.y)) /
                2;
    }
    return area;
}

struct PolygonCase {
    const char* name;
    std::vector<Vector2> points;
};

class PolygonFill : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(PolygonFill, CoversThePolygonWithAFringeFadingToClear) {
    std::vector<Vector2> pts = GetParam().points;
    const float exact = Shapes::Area(pts);
    for (bool reversed : {false, true}) {
        if (reversed) {
            std::reverse(pts.begin() + 1, pts.end()); // the other winding, still fanned from the first point
        }
        MeshBuilder plain;
        plain.AddPolygon(pts, Color::White(), 0);
        // The tolerance grows with the shape: the 100 x 50 rectangle, area 5000, may be off by
        // 0.5.
        EXPECT_NEAR(TriangleArea(plain, false), exact, exact * 1e-4f);

        MeshBuilder smooth;
        smooth.AddPolygon(pts, Color::White(), 1);
        // The solid part sits half a pixel inside the edge and the fringe half a pixel outside,
        // so the solid area is a little smaller and the whole a little larger than the polygon.
        const float solid = TriangleArea(smooth, true);
        const float whole = TriangleArea(smooth, false);
        EXPECT_LT(solid, exact);
        EXPECT_GT(whole, exact);
        int clear = 0;
        for (const RenderVertex& v : smooth.vertices) {
            clear += v.color.a == 0 ? 1 : 0;
        }
        EXPECT_EQ(clear, static_cast<int>(pts.size())); // one outer vertex per corner
    }
}

std::vector<Vector2> Circle() {
    std::vector<Vector2> pts;
    Shapes::AddEllipse({0, 0}, {40, 40}, 64, pts);
    return pts;
}
std::vector<Vector2> Rounded() {
    std::vector<Vector2> pts;
    Shapes::AddRoundedRect({0, 0, 120, 60}, 15, 6, pts);
    return pts;
}
std::vector<Vector2> Pie() {
    std::vector<Vector2> square;
    Shapes::AddRect({-50, -50, 100, 100}, square);
    return Shapes::RadialSlice(square, {0, 0}, Shapes::RadialOrigin::Top, 0.8f, true);
}

INSTANTIATE_TEST_SUITE_P(Shapes, PolygonFill,
                         ::testing::Values(PolygonCase{"Rectangle", {{0, 0}, {100, 0}, {100, 50}, {0, 50}}},
                                           PolygonCase{"Circle", Circle()},
                                           PolygonCase{"RoundedRect", Rounded()},
                                           PolygonCase{"PieOverHalf", Pie()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Ribbon, WidthAndFringeFollowThePoints) {
    MeshBuilder m;
    const Vector2 pts[3] = {{0, 0}, {100, 0}, {200, 0}};
    // The second segment tapers from 10 to 4, a mean width of 7, hence the 100 * 7 in the expected
    // area.
    const float widths[3] = {10, 10, 4};
    const Color colors[3] = {Color::White(), Color::White(), Color::White()};
    m.AddRibbon(pts, widths, colors, 0);
    // Two trapezoids: 10 px wide over the first 100 px, 10 → 4 over the next.
    EXPECT_NEAR(TriangleArea(m, false), 100 * 10 + 100 * 7, 1e-2f);
}

TEST(Ribbon, ThinnerThanAPixelFadesInsteadOfVanishing) {
    MeshBuilder m;
    const Vector2 pts[2] = {{0, 0}, {100, 0}};
    const float widths[2] = {0.5f, 0.5f};
    const Color colors[2] = {Color::White(), Color::White()};
    m.AddRibbon(pts, widths, colors, 1);
    // 50 is the true area, 100 x 0.5, so the mesh must come out wider than the ribbon and make up
    // for it with an alpha of 0.5.
    EXPECT_GT(TriangleArea(m, false), 50);
    EXPECT_NEAR(m.vertices[0].color.a, 0.5f, 1e-4f);
}

TEST(MeshBuilder, TrianglesWithMissingVerticesAreDroppedWhole) {
    MeshBuilder m;
    const RenderVertex v[3] = {};
    // The second triangle names vertex 7 where only 0 to 2 exist; all three of its indices must
    // go, leaving 3 of the 6.
    const std::uint32_t idx[6] = {0, 1, 2, 0, 7, 2};
    m.AddTriangles(v, idx);
    EXPECT_EQ(m.indices.size(), 3u);
}

} // namespace
} // namespace engine
