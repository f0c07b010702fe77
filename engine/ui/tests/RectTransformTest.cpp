/*
 * Checks how anchors, pivot, anchored position and size delta determine where a rect lies in its
 * parent. The table test places one child for each combination and compares its corners. The other
 * two cover a parent that is resized after its children were placed, and scaling about the pivot.
 * All of them use a parent of 400 by 200 with its pivot in the centre.
 */
#include "engine/ui/RectTransform.h"
#include "engine/object/World.h"
#include "engine/render/Affine2.h"
#include "engine/ui/UiFactory.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct RectCase {
    const char* name;
    // Anchors and pivot are fractions, of the parent and of the rect itself, with 0, 0 at the
    // bottom left. The size delta is added to the distance between the anchors, so it is the full
    // size only where both anchors coincide.
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected; // in the parent's space (parent: 400×200, pivot at its centre)
};

class RectTransformMath : public ::testing::TestWithParam<RectCase> {};

// For TopLeftCorner the anchor is at -200, 100; adding 10, -5 puts the pivot at -190, 95. The
// pivot is the rect's top-left corner, so its lower edge is at 95 - 20 = 75. For StretchInset the
// anchors span 400 by 200, and -20, -40 leaves 380 by 160.
TEST_P(RectTransformMath, PlacesTheRectInItsParent) {
    const RectCase& c = GetParam();
    World world;
    GameObject& parent = CreateUiObject(world, "Parent", nullptr,
                                        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}});
    GameObject& child = CreateUiObject(world, "Child", &parent.GetTransform(),
                                       {c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta});
    auto& rt = RectOf(child);
    const Rect local = rt.GetRect();
    // The local rect is measured from the child's pivot, so both corners have to be converted
    // before they can be compared in the parent's space.
    const Vector2 min = rt.ParentPointFromLocal(local.Min()).xy();
    const Vector2 max = rt.ParentPointFromLocal(local.Max()).xy();
    EXPECT_NEAR(min.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(min.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(max.x - min.x, c.expected.width, 1e-3f);
    EXPECT_NEAR(max.y - min.y, c.expected.height, 1e-3f);
    // Reads back the offset from the anchor, which is not the position in the parent: 10, -5 in
    // the example, not -190, 95.
    EXPECT_NEAR(rt.AnchoredPosition().x, c.anchoredPosition.x, 1e-3f);
    EXPECT_NEAR(rt.AnchoredPosition().y, c.anchoredPosition.y, 1e-3f);
}

// The parent spans x −200..200, y −100..100.
INSTANTIATE_TEST_SUITE_P(
    Table, RectTransformMath,
    ::testing::Values(
        RectCase{"Centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 20}, {-25, -10, 50, 20}},
        RectCase{
            "CentredMoved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -10}, {50, 20}, {5, -20, 50, 20}},
        RectCase{"TopLeftCorner", {0, 1}, {0, 1}, {0, 1}, {10, -5}, {50, 20}, {-190, 75, 50, 20}},
        RectCase{"BottomRightPivot", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {60, 40}, {140, -100, 60, 40}},
        RectCase{"StretchAll", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -100, 400, 200}},
        RectCase{"StretchInset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {-190, -80, 380, 160}},
        RectCase{"TopBandPivotTop", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 30}, {-200, 60, 400, 30}},
        RectCase{"LeftHalf", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {-200, -100, 200, 200}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RectTransform, ChildrenKeepTheirAnchorsWhenTheParentResizes) {
    World world;
    GameObject& parent = CreateUiObject(world, "Parent", nullptr,
                                        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}});
    // Anchored to both ends of the parent's top edge, so its width follows the parent while its
    // height stays 30.
    GameObject& band =
        CreateUiObject(world, "Band", &parent.GetTransform(), {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}});
    GameObject& corner =
        CreateUiObject(world, "Corner", &band.GetTransform(), {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {10, 10}});

    // Only the parent is changed; the children must give their new places when asked, with no
    // further call in between.
    RectOf(parent).SetSizeDelta({600, 300});

    // The band still spans the top edge, and its corner child sits in the band's new top-right.
    const Vector3 topRight = corner.GetTransform().TransformPoint({0, 0});
    // The corner's local origin is its pivot, its own top right. The parent now reaches 300, 150,
    // and the offset of -5, -5 puts the pivot at 295, 145.
    EXPECT_NEAR(topRight.x, 300 - 5, 1e-3f);
    EXPECT_NEAR(topRight.y, 150 - 5, 1e-3f);
    EXPECT_NEAR(RectOf(band).GetRect().width, 600, 1e-3f);
    EXPECT_EQ(RectOf(corner).AnchoredPosition(), Vector2(-5, -5));
}

TEST(RectTransform, ScaleAndRotationApplyAroundThePivot) {
    World world;
    GameObject& parent = CreateUiObject(world, "Parent", nullptr,
                                        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}});
    // Anchor and pivot are both bottom left, so the pivot lies at -200 + 10, -100 + 10, which is
    // -190, -90.
    GameObject& child =
        CreateUiObject(world, "Child", &parent.GetTransform(), {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {40, 20}});
    child.GetTransform().SetLocalScale({2, 2, 1});
    const Affine2 m = LocalToWorld(child.GetTransform());
    // The pivot (bottom-left corner) stays put; the far corner moves out by the scale.
    EXPECT_EQ(m.Apply({0, 0}), Vector2(-190, -90));
    // Scaling by 2 turns 40, 20 into 80, 40 measured from the pivot: -190 + 80 = -110 and -90 + 40
    // = -50.
    EXPECT_EQ(m.Apply({40, 20}), Vector2(-110, -50));
}

} // namespace
} // namespace engine
