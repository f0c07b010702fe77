// Coverage, shading and blending of single triangles and meshes on small targets.

#include "engine/render/raster/TriangleRasterizer.h"
#include "engine/render/raster/SpanShading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace engine::raster {
namespace {

constexpr Pixel Black = PackPixel(0, 0, 0, 255);
constexpr Pixel White = PackPixel(255, 255, 255, 255);
constexpr Pixel HalfWhite = PackPixel(255, 255, 255, 128);
// HalfWhite once over Black.
constexpr Pixel OnceOverBlack = PackPixel(128, 128, 128, 255);

RasterVertex At(float x, float y, Pixel color = White, float u = 0, float v = 0) {
    return {x, y, color, u, v};
}

PixelBox Whole(const RasterImage& image) {
    return {0, 0, image.width, image.height};
}

/// The frame as rows of '#' (changed from `background`) and '.', for readable failures.
std::string Coverage(const RasterImage& image, Pixel background) {
    std::string out;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            out += image.At(x, y) == background ? '.' : '#';
        }
        out += '\n';
    }
    return out;
}

struct CoverageCase {
    const char* name;
    RasterVertex a, b, c;
    const char* expected; // 6×4 pixels
};

class TriangleCoverage : public ::testing::TestWithParam<CoverageCase> {};

TEST_P(TriangleCoverage, CoversThePixelCentresInside) {
    const CoverageCase& t = GetParam();
    for (bool reversed : {false, true}) { // the winding must not matter
        RasterImage image(6, 4, Black);
        if (reversed) {
            DrawTriangle(image, Whole(image), t.c, t.b, t.a, nullptr);
        } else {
            DrawTriangle(image, Whole(image), t.a, t.b, t.c, nullptr);
        }
        EXPECT_EQ(Coverage(image, Black), t.expected) << t.name << (reversed ? " (reversed)" : "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, TriangleCoverage,
    ::testing::Values(
        // Corners on pixel corners: exactly the pixels inside, none on the far side of an edge.
        CoverageCase{"half of a 4x2 block", At(1, 1), At(5, 1), At(1, 3), "......\n.###..\n.#....\n......\n"},
        // Edges through pixel centres: the left and top edges take them, the right and bottom do not.
        CoverageCase{"edges on centres", At(1.5f, 0.5f), At(4.5f, 0.5f), At(1.5f, 3.5f),
                     ".###..\n.##...\n.#....\n......\n"},
        CoverageCase{"right edge on centres", At(4.5f, 0.5f), At(4.5f, 3.5f), At(1.5f, 0.5f),
                     ".###..\n..##..\n...#..\n......\n"},
        // Thinner than a pixel and missing every centre: nothing.
        CoverageCase{"sliver between centres", At(0.6f, 0.1f), At(5.4f, 0.2f), At(0.6f, 0.4f),
                     "......\n......\n......\n......\n"},
        // A sliver across centres hits exactly the row it crosses.
        CoverageCase{"sliver over centres", At(0, 1.4f), At(12, 1.4f), At(0, 1.6f),
                     "......\n######\n......\n......\n"},
        CoverageCase{"degenerate", At(0, 0), At(3, 3), At(6, 6), "......\n......\n......\n......\n"},
        CoverageCase{"partly outside", At(-4, -4), At(10, -4), At(-4, 10),
                     "#####.\n####..\n###...\n##....\n"}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name) {
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name;
    });

/// Draws each triangle at half alpha over black and counts pixels blended twice (or more) and
/// pixels whose centre is inside `inside` but were never drawn.
struct Seams {
    int doubled = 0;
    int missed = 0;
    int drawn = 0;
};

template <typename Inside>
Seams DrawHalfAlpha(RasterImage& image, const std::vector<RasterVertex>& corners, Inside inside) {
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
        DrawTriangle(image, Whole(image), corners[i], corners[i + 1], corners[i + 2], nullptr);
    }
    Seams s;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Pixel p = image.At(x, y);
            s.drawn += p != Black ? 1 : 0;
            s.doubled += p != Black && p != OnceOverBlack ? 1 : 0;
            s.missed +=
                p == Black && inside(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) ? 1 : 0;
        }
    }
    return s;
}

TEST(TriangleSeams, AQuadsTwoHalvesBlendEachPixelOnce) {
    // Corners off the pixel grid, so the diagonal crosses pixels at all sorts of offsets.
    const float x0 = 2.3f, y0 = 1.7f, x1 = 27.6f, y1 = 19.2f;
    RasterImage image(32, 24, Black);
    const auto quad = DrawHalfAlpha(image,
                                    {At(x0, y0, HalfWhite), At(x1, y0, HalfWhite), At(x1, y1, HalfWhite),
                                     At(x0, y0, HalfWhite), At(x1, y1, HalfWhite), At(x0, y1, HalfWhite)},
                                    [&](float x, float y) { return x > x0 && x < x1 && y > y0 && y < y1; });
    EXPECT_EQ(quad.doubled, 0);
    EXPECT_EQ(quad.missed, 0);
    EXPECT_EQ(quad.drawn, 26 * 17); // columns 2..27, rows 2..18
}

TEST(TriangleSeams, AFanAndAJitteredGridHaveNoCracksOrOverlaps) {
    // A disc as a fan of thin triangles around a centre off the grid.
    RasterImage fan(40, 40, Black);
    std::vector<RasterVertex> corners;
    const float cx = 19.37f, cy = 20.11f, r = 17.3f;
    constexpr int segments = 37;
    for (int i = 0; i < segments; ++i) {
        const float a0 = 6.2831853f * static_cast<float>(i) / segments;
        const float a1 = 6.2831853f * static_cast<float>(i + 1) / segments;
        corners.push_back(At(cx, cy, HalfWhite));
        corners.push_back(At(cx + r * std::cos(a0), cy + r * std::sin(a0), HalfWhite));
        corners.push_back(At(cx + r * std::cos(a1), cy + r * std::sin(a1), HalfWhite));
    }
    const auto disc = DrawHalfAlpha(fan, corners, [&](float x, float y) {
        return std::hypot(x - cx, y - cy) < r * std::cos(3.14159265f / segments) - 0.01f;
    });
    EXPECT_EQ(disc.doubled, 0);
    EXPECT_EQ(disc.missed, 0);

    // A grid of quads with jittered shared corners, split along alternating diagonals.
    constexpr int cells = 8;
    constexpr float size = 5;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> jitter(-1.0f, 1.0f);
    std::vector<RasterVertex> grid;
    for (int y = 0; y <= cells; ++y) {
        for (int x = 0; x <= cells; ++x) {
            const bool border = x == 0 || y == 0 || x == cells || y == cells;
            grid.push_back(At(2 + x * size + (border ? 0 : jitter(random)),
                              2 + y * size + (border ? 0 : jitter(random)), HalfWhite));
        }
    }
    corners.clear();
    for (int y = 0; y < cells; ++y) {
        for (int x = 0; x < cells; ++x) {
            const auto& p00 = grid[y * (cells + 1) + x];
            const auto& p10 = grid[y * (cells + 1) + x + 1];
            const auto& p01 = grid[(y + 1) * (cells + 1) + x];
            const auto& p11 = grid[(y + 1) * (cells + 1) + x + 1];
            if ((x + y) % 2) {
                corners.insert(corners.end(), {p00, p10, p11, p00, p11, p01});
            } else {
                corners.insert(corners.end(), {p00, p10, p01, p10, p11, p01});
            }
        }
    }
    RasterImage mesh(44, 44, Black);
    const auto seams = DrawHalfAlpha(mesh, corners, [](float x, float y) {
        return x > 2 && y > 2 && x < 2 + cells * size && y < 2 + cells * size;
    });
    EXPECT_EQ(seams.doubled, 0);
    EXPECT_EQ(seams.missed, 0);
    EXPECT_EQ(seams.drawn, 40 * 40);
}

TEST(TriangleClip, DrawsOnlyInsideTheClipBox) {
    RasterImage image(6, 4, Black);
    DrawTriangle(image, {1, 1, 4, 3}, At(-10, -10), At(20, -10), At(-10, 20), nullptr);
    EXPECT_EQ(Coverage(image, Black), "......\n.###..\n.###..\n......\n");
    RasterImage untouched(6, 4, Black);
    DrawTriangle(untouched, {3, 1, 3, 3}, At(-10, -10), At(20, -10), At(-10, 20), nullptr);
    DrawTriangle(untouched, Whole(untouched), At(NAN, 0), At(4, 0), At(0, 4), nullptr);
    DrawTriangle(untouched, Whole(untouched), At(-1e9f, 0), At(1e9f, 0), At(0, 1e9f), nullptr);
    EXPECT_EQ(Coverage(untouched, Black), "......\n......\n......\n......\n");
}

void ExpectColorNear(Pixel got, int r, int g, int b, int a, const char* where) {
    EXPECT_NEAR(static_cast<int>(RedOf(got)), r, 2) << where;
    EXPECT_NEAR(static_cast<int>(GreenOf(got)), g, 2) << where;
    EXPECT_NEAR(static_cast<int>(BlueOf(got)), b, 2) << where;
    EXPECT_NEAR(static_cast<int>(AlphaOf(got)), a, 2) << where;
}

TEST(TriangleShading, InterpolatesColourBetweenTheCorners) {
    // Corners on pixel centres, so the corner pixels sample the corner colours exactly.
    RasterImage image(64, 64, PackPixel(0, 0, 0, 0));
    DrawTriangle(image, Whole(image), At(0.5f, 0.5f, PackPixel(255, 0, 0, 255)),
                 At(60.5f, 0.5f, PackPixel(0, 255, 0, 255)), At(0.5f, 60.5f, PackPixel(0, 0, 255, 255)),
                 nullptr);
    ExpectColorNear(image.At(0, 0), 255, 0, 0, 255, "red corner");
    ExpectColorNear(image.At(59, 0), 4, 251, 0, 255, "next to the green corner");
    ExpectColorNear(image.At(0, 59), 4, 0, 251, 255, "next to the blue corner");
    ExpectColorNear(image.At(20, 20), 85, 85, 85, 255, "centroid");
    ExpectColorNear(image.At(30, 0), 128, 128, 0, 255, "middle of the top edge");

    // Alpha fading to 0 across a fringe: a smooth ramp over the background, never past either end.
    RasterImage fringe(16, 1, Black);
    DrawTriangle(fringe, Whole(fringe), At(0, 0, PackPixel(255, 255, 255, 255)),
                 At(16, 0, PackPixel(255, 255, 255, 0)), At(0, 1, PackPixel(255, 255, 255, 255)), nullptr);
    DrawTriangle(fringe, Whole(fringe), At(16, 0, PackPixel(255, 255, 255, 0)),
                 At(16, 1, PackPixel(255, 255, 255, 0)), At(0, 1, PackPixel(255, 255, 255, 255)), nullptr);
    for (int x = 1; x < 16; ++x) {
        EXPECT_LT(RedOf(fringe.At(x, 0)), RedOf(fringe.At(x - 1, 0))) << "x " << x;
        EXPECT_EQ(AlphaOf(fringe.At(x, 0)), 255u);
    }
    ExpectColorNear(fringe.At(0, 0), 247, 247, 247, 255, "first pixel, alpha 15.5/16");
    ExpectColorNear(fringe.At(15, 0), 8, 8, 8, 255, "last pixel, alpha 0.5/16");
}

// A gradient whose colour is the same along a span is filled as one colour; it must give the pixels
// that shading each pixel alone gives (drawn here one column at a time, each span one pixel long).
TEST(TriangleShading, GradientSpansMatchShadingPixelByPixel) {
    struct Case {
        const char* name;
        Pixel topLeft, topRight, bottom;
        float width, height;
        bool rowsUniform;
    };
    const Case cases[] = {
        {"translucent, down the rows", PackPixel(20, 40, 200, 140), PackPixel(20, 40, 200, 140),
         PackPixel(220, 90, 10, 230), 40, 24, true},
        {"opaque, down the rows", PackPixel(46, 134, 222, 255), PackPixel(46, 134, 222, 255),
         PackPixel(255, 214, 165, 255), 40, 24, true},
        // Spans where the colour changes and spans where it does not, side by side.
        {"across the rows too", PackPixel(15, 5, 7, 179), PackPixel(15, 60, 7, 150), PackPixel(15, 5, 7, 141),
         40, 24, false},
        {"a small triangle's box", PackPixel(200, 10, 10, 100), PackPixel(200, 10, 10, 100),
         PackPixel(10, 10, 200, 250), 7, 6, true},
    };
    const Pixel background = PackPixel(90, 160, 60, 255);
    for (const Case& c : cases) {
        const RasterVertex tl = At(0.3f, 0.2f, c.topLeft), tr = At(c.width - 0.1f, 0.2f, c.topRight),
                           br = At(c.width - 0.1f, c.height, c.bottom), bl = At(0.3f, c.height, c.bottom);
        const int w = static_cast<int>(c.width), h = static_cast<int>(c.height);
        RasterImage whole(w, h, background);
        DrawTriangle(whole, Whole(whole), tl, tr, br, nullptr);
        DrawTriangle(whole, Whole(whole), tl, br, bl, nullptr);
        RasterImage columns(w, h, background);
        for (int x = 0; x < w; ++x) {
            const PixelBox column{x, 0, x + 1, h};
            DrawTriangle(columns, column, tl, tr, br, nullptr);
            DrawTriangle(columns, column, tl, br, bl, nullptr);
        }
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const Pixel want = columns.At(x, y);
                const std::string where =
                    std::string(c.name) + " at " + std::to_string(x) + "," + std::to_string(y);
                ExpectColorNear(whole.At(x, y), static_cast<int>(RedOf(want)),
                                static_cast<int>(GreenOf(want)), static_cast<int>(BlueOf(want)),
                                static_cast<int>(AlphaOf(want)), where.c_str());
                if (c.rowsUniform) {
                    EXPECT_EQ(whole.At(x, y), whole.At(0, y)) << where;
                }
            }
        }
        EXPECT_NE(whole.At(w / 2, 0), whole.At(w / 2, h - 1)) << c.name << ": the gradient shows";
    }
}

TEST(TriangleShading, BlendsOverTheBackground) {
    struct Case {
        Pixel dst, src;
        int r, g, b, a;
    };
    const Case cases[] = {
        {PackPixel(0, 0, 255, 255), PackPixel(255, 0, 0, 128), 128, 0, 127, 255},
        {PackPixel(16, 32, 48, 255), PackPixel(255, 255, 255, 255), 255, 255, 255, 255},
        {PackPixel(16, 32, 48, 255), PackPixel(255, 255, 255, 0), 16, 32, 48, 255},
        {PackPixel(200, 100, 50, 255), PackPixel(0, 0, 0, 64), 150, 75, 37, 255},
        // A transparent target gains the source's alpha: a + d·(1 − a).
        {PackPixel(0, 0, 0, 0), PackPixel(255, 255, 255, 128), 128, 128, 128, 128},
        {PackPixel(0, 0, 0, 128), PackPixel(255, 255, 255, 128), 128, 128, 128, 192},
    };
    for (const Case& c : cases) {
        // Through the scalar blend, and through a flat run wide enough for the four-pixel path.
        ExpectColorNear(BlendOver(c.dst, c.src), c.r, c.g, c.b, c.a, "single pixel");
        RasterImage image(9, 2, c.dst);
        DrawTriangle(image, Whole(image), At(0, 0, c.src), At(20, 0, c.src), At(0, 20, c.src), nullptr);
        for (int x = 0; x < 9; ++x) {
            ExpectColorNear(image.At(x, 0), c.r, c.g, c.b, c.a, "flat run");
        }
    }
}

RasterImage Checker(int w, int h) {
    RasterImage tex(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            tex.Row(y)[x] = PackPixel(static_cast<std::uint32_t>(x * 40), static_cast<std::uint32_t>(y * 40),
                                      (x + y) % 2 ? 255 : 0, 255);
        }
    }
    return tex;
}

void DrawQuad(RasterImage& target, float x0, float y0, float x1, float y1, float u1, float v1, Pixel color,
              const RasterImage& tex) {
    const RasterVertex a = At(x0, y0, color, 0, 0), b = At(x1, y0, color, u1, 0),
                       c = At(x1, y1, color, u1, v1), d = At(x0, y1, color, 0, v1);
    DrawTriangle(target, Whole(target), a, b, c, &tex);
    DrawTriangle(target, Whole(target), a, c, d, &tex);
}

TEST(TriangleTexture, OneToOneCopiesTexelsExactly) {
    const RasterImage tex = Checker(5, 4);
    for (Pixel tint : {White, PackPixel(255, 128, 0, 255), PackPixel(255, 255, 255, 254)}) {
        RasterImage image(9, 7, Black);
        DrawQuad(image, 2, 1, 7, 5, 5, 4, tint, tex);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 5; ++x) {
                const Pixel want = Modulate(tex.At(x, y), tint);
                const Pixel got = image.At(x + 2, y + 1);
                if (AlphaOf(tint) == 255) {
                    EXPECT_EQ(got, want) << x << "," << y;
                } else {
                    ExpectColorNear(got, int(RedOf(want)), int(GreenOf(want)), int(BlueOf(want)), 255, "254");
                }
            }
        }
        EXPECT_EQ(image.At(1, 1), Black);
        EXPECT_EQ(image.At(7, 5), Black);
    }
}

TEST(TriangleTexture, ScaledUpSamplesBilinearly) {
    // Two texels, black and white, stretched over 8 pixels: a ramp, flat at the clamped ends.
    RasterImage tex(2, 1);
    tex.Row(0)[0] = Black;
    tex.Row(0)[1] = White;
    RasterImage image(8, 1, PackPixel(9, 9, 9, 255));
    DrawQuad(image, 0, 0, 8, 1, 2, 1, White, tex);
    const int want[8] = {0, 0, 32, 96, 159, 223, 255, 255};
    for (int x = 0; x < 8; ++x) {
        EXPECT_NEAR(static_cast<int>(RedOf(image.At(x, 0))), want[x], 2) << "x " << x;
    }
    // Transparent texels leave the background.
    RasterImage clear(1, 1, PackPixel(0, 0, 0, 0));
    RasterImage behind(4, 4, PackPixel(10, 20, 30, 255));
    DrawQuad(behind, 0, 0, 4, 4, 1, 1, White, clear);
    EXPECT_EQ(behind.At(2, 2), PackPixel(10, 20, 30, 255));
}

// A translucent run is blended several pixels at a time (four, or eight where the processor
// allows): every length and start must give BlendOver's pixels, the odd ones at the ends too.
TEST(TriangleShading, TranslucentRunsOfEveryLengthBlendAsOnePixelDoes) {
    std::mt19937 random(7);
    for (const std::uint32_t alpha : {1u, 77u, 128u, 200u, 254u}) {
        TriangleShading shading;
        shading.kind = TriangleShading::Kind::FlatBlend;
        shading.flat = PackPixel(random() & 0xffu, random() & 0xffu, random() & 0xffu, alpha);
        for (int start = 0; start < 4; ++start) {
            for (int length = 1; length <= 37; ++length) {
                std::vector<Pixel> row(48);
                for (Pixel& p : row) {
                    p = static_cast<Pixel>(random());
                }
                const std::vector<Pixel> before = row;
                ShadeSpan(shading, row.data(), 0, start, start + length);
                for (int x = 0; x < static_cast<int>(row.size()); ++x) {
                    const bool inside = x >= start && x < start + length;
                    const Pixel want = inside ? BlendOver(before[std::size_t(x)], shading.flat, alpha)
                                              : before[std::size_t(x)];
                    ASSERT_EQ(row[std::size_t(x)], want)
                        << "alpha " << alpha << ", run " << start << "+" << length << ", pixel " << x;
                }
            }
        }
    }
}

// Drawing through a span queue joins the spans of neighbouring triangles of one colour: the
// pixels must be exactly those of drawing every triangle at once, in the same order.
TEST(TriangleSpanQueue, GivesThePixelsOfDrawingEachTriangleAtOnce) {
    constexpr Pixel Teal = PackPixel(25, 195, 176, 242);
    constexpr Pixel Rose = PackPixel(240, 80, 120, 140);
    RasterImage texture(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            texture.Row(y)[x] =
                PackPixel(static_cast<std::uint32_t>(60 * x), static_cast<std::uint32_t>(60 * y), 200,
                          static_cast<std::uint32_t>(x == 0 ? 0 : 80 + 40 * y));
        }
    }
    struct Tri {
        RasterVertex a, b, c;
        bool textured;
    };
    // A wavy polygon fanned from a bottom corner: long thin triangles of one colour.
    std::vector<Tri> fan;
    for (int i = 0; i < 12; ++i) {
        const float x0 = 1.5f + 3.1f * static_cast<float>(i), x1 = x0 + 3.1f;
        fan.push_back({At(0.5f, 30.5f, Teal), At(x0, 4 + 2 * std::sin(static_cast<float>(i)), Teal),
                       At(x1, 4 + 2 * std::sin(static_cast<float>(i + 1)), Teal), false});
    }
    // A gradient down the rows cut into thin columns, in the order right to left.
    std::vector<Tri> columns;
    for (int i = 9; i >= 0; --i) {
        const float x0 = 2 + 3.7f * static_cast<float>(i), x1 = x0 + 3.7f;
        const Pixel top = PackPixel(46, 134, 222, 200), bottom = PackPixel(255, 214, 165, 90);
        columns.push_back({At(x0, 1, top), At(x1, 1, top), At(x1, 29, bottom), false});
        columns.push_back({At(x0, 1, top), At(x1, 29, bottom), At(x0, 29, bottom), false});
    }
    struct Case {
        const char* name;
        std::vector<Tri> triangles;
    };
    std::vector<Case> cases = {
        {"a fan of one translucent colour", fan},
        {"a gradient down the rows in columns", columns},
        // Triangles of one colour that overlap must blend twice where they overlap.
        {"overlapping triangles of one colour",
         {{At(2, 2, Rose), At(30, 4, Rose), At(8, 28, Rose), false},
          {At(12, 3, Rose), At(40, 10, Rose), At(20, 30, Rose), false},
          {At(2, 2, Rose), At(30, 4, Rose), At(8, 28, Rose), false}}},
        // Another colour, an opaque fill and a texture between two halves of one colour.
        {"other drawing in between",
         {fan[0],
          {At(0, 0, White), At(40, 0, Black), At(20, 30, White), false},
          fan[1],
          fan[2],
          {At(5, 5, White), At(35, 8, White), At(10, 25, White), true},
          fan[3],
          {At(3, 3, Black), At(25, 3, Black), At(3, 20, Black), false},
          fan[4]}},
        {"a gradient across the rows",
         {{At(1, 1, Rose), At(40, 1, Teal), At(40, 29, Teal), false},
          {At(1, 1, Rose), At(40, 29, Teal), At(1, 29, Rose), false}}},
    };
    const Pixel background = PackPixel(90, 160, 60, 255);
    for (const Case& c : cases) {
        RasterImage direct(44, 32, background);
        RasterImage queued(44, 32, background);
        SpanQueue queue;
        for (const Tri& t : c.triangles) {
            DrawTriangle(direct, Whole(direct), t.a, t.b, t.c, t.textured ? &texture : nullptr);
            DrawTriangle(queued, Whole(queued), t.a, t.b, t.c, t.textured ? &texture : nullptr, &queue);
        }
        queue.Flush(queued);
        int differing = 0;
        for (int y = 0; y < direct.height; ++y) {
            for (int x = 0; x < direct.width; ++x) {
                differing += direct.At(x, y) != queued.At(x, y);
            }
        }
        EXPECT_EQ(differing, 0) << c.name;
        EXPECT_NE(Coverage(direct, background).find('#'), std::string::npos) << c.name << ": drew nothing";
    }
}

} // namespace
} // namespace engine::raster
