/*
 * Checks the outline that Image::BuildShape produces for a partly filled image. The table test
 * compares areas, which shows how much is covered but not where. The second test looks at the
 * position of the points and so pins down the starting side and the direction of a radial fill.
 */
#include "engine/render/Shapes.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

struct FillCase {
    const char* name;
    Image::Shape shape;
    Image::FillMethod method;
    // Its meaning depends on the method. In these cases 0 is left and 1 is right for horizontal, 0
    // is bottom for vertical, and 2 is top for radial.
    int origin;
    float amount;
    float expectedShare; // of the full shape's area
    // Absolute, in shares of the area. It is wider for circles, whose outline is a polygon, and
    // zero for the empty fill, which must have no area at all.
    float tolerance;
};

class ImageFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(ImageFill, CoversTheExpectedShareOfTheShape) {
    const FillCase& c = GetParam();
    Image image;
    image.shape = c.shape;
    image.filled = true;
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.SetFillAmount(c.amount);
    // Centred on the origin with an area of 10000. A horizontal fill of 0.3 is a strip of 30 by
    // 100, so 3000 / 10000 = 0.3.
    const Rect rect{-50, -50, 100, 100};
    std::vector<Vector2> shape;
    image.BuildShape(rect, 400, shape);
    // Only the amount changes, so both outlines come from the same settings. For a circle the
    // share is therefore measured against the polygon actually built, not against the ideal area.
    image.SetFillAmount(1);
    std::vector<Vector2> whole;
    image.BuildShape(rect, 400, whole);
    // For an eighth from the top, the fill edge runs through the square's corner and leaves a
    // triangle with both legs 50 long: 50 * 50 / 2 = 1250, which is 0.125 of the square.
    EXPECT_NEAR(Shapes::Area(shape) / Shapes::Area(whole), c.expectedShare, c.tolerance);
}

// A square's radial fill from the top is exact at eighths; a circle's is proportional throughout.
INSTANTIATE_TEST_SUITE_P(Table, ImageFill,
                         ::testing::Values(FillCase{"HorizontalLeft30", Image::Shape::Rectangle,
                                                    Image::FillMethod::Horizontal, 0, 0.3f, 0.3f, 1e-4f},
                                           FillCase{"HorizontalRight80", Image::Shape::Rectangle,
                                                    Image::FillMethod::Horizontal, 1, 0.8f, 0.8f, 1e-4f},
                                           FillCase{"VerticalBottom45", Image::Shape::Rectangle,
                                                    Image::FillMethod::Vertical, 0, 0.45f, 0.45f, 1e-4f},
                                           FillCase{"HorizontalEmpty", Image::Shape::Rectangle,
                                                    Image::FillMethod::Horizontal, 0, 0, 0, 0},
                                           FillCase{"HorizontalOnCircleHalf", Image::Shape::Circle,
                                                    Image::FillMethod::Horizontal, 0, 0.5f, 0.5f, 1e-3f},
                                           FillCase{"RadialSquareEighth", Image::Shape::Rectangle,
                                                    Image::FillMethod::Radial360, 2, 0.125f, 0.125f, 1e-4f},
                                           FillCase{"RadialSquareQuarter", Image::Shape::Rectangle,
                                                    Image::FillMethod::Radial360, 2, 0.25f, 0.25f, 1e-4f},
                                           FillCase{"RadialSquareFiveEighths", Image::Shape::Rectangle,
                                                    Image::FillMethod::Radial360, 0, 0.625f, 0.625f, 1e-4f},
                                           FillCase{"RadialSquareAlmostFull", Image::Shape::Rectangle,
                                                    Image::FillMethod::Radial360, 1, 0.875f, 0.875f, 1e-4f},
                                           FillCase{"RadialSquareFull", Image::Shape::Rectangle,
                                                    Image::FillMethod::Radial360, 3, 1, 1, 1e-4f},
                                           FillCase{"RadialCircleThird", Image::Shape::Circle,
                                                    Image::FillMethod::Radial360, 2, 0.33f, 0.33f, 2e-3f},
                                           FillCase{"RadialCircle70", Image::Shape::Circle,
                                                    Image::FillMethod::Radial360, 0, 0.7f, 0.7f, 2e-3f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain test may share the name ImageFill with the fixture, because gtest registers the table's
// suite as Table/ImageFill.
TEST(ImageFill, RadialFillTurnsClockwiseFromTheTop) {
    Image image;
    image.filled = true;
    image.fillMethod = Image::FillMethod::Radial360;
    image.fillOrigin = 2;
    image.SetFillAmount(0.25f);
    std::vector<Vector2> shape;
    image.BuildShape({-50, -50, 100, 100}, 400, shape);
    // A quarter turn clockwise from the top covers the top-right quadrant only.
    for (const Vector2& p : shape) {
        // The quadrant's edges lie on the axes, so points there may fall short of zero by a
        // rounding error.
        EXPECT_GE(p.x, -1e-4f);
        EXPECT_GE(p.y, -1e-4f);
    }
    image.fillClockwise = false;
    // Reuses the vector that still holds the first outline. BuildShape has to replace its
    // contents: leftover points from the right-hand side would fail the check on x below.
    image.BuildShape({-50, -50, 100, 100}, 400, shape);
    for (const Vector2& p : shape) {
        // Turning the other way from the top covers the top-left quadrant: x changes sign, y does
        // not.
        EXPECT_LE(p.x, 1e-4f);
        EXPECT_GE(p.y, -1e-4f);
    }
}

} // namespace
} // namespace engine
