/*
 * Covers tweens on components other than transforms, and value tweens that hand their result to a
 * setter. The fixture puts an image and a group on the same object, so the tests can show that a
 * tween belongs to one component and not to the whole object. Frames advances time at 60 frames
 * per second, and checks are made halfway and at the end.
 */
#include "TweenTestSupport.h"

#include <string>
#include <vector>

using namespace engine;
using engine::testing_support::TestGroup;
using engine::testing_support::TestImage;
using engine::testing_support::TweenFixture;

namespace {

// The negated halves matter as much as the others: a concept that accepted too much would still
// pass the positive checks.
static_assert(ColorTarget<TestImage> && FillTarget<TestImage> && !AlphaTarget<TestImage>);
static_assert(AlphaTarget<TestGroup> && !ColorTarget<TestGroup>);
static_assert(!ColorTarget<Transform>);

class TweenTarget : public TweenFixture {
protected:
    // The base fixture is constructed before these members, so its object already exists when the
    // components are added.
    TestImage& image = object.AddComponent<TestImage>();
    TestGroup& group = object.AddComponent<TestGroup>();
};

TEST_F(TweenTarget, FadeOfColouredElementMovesOnlyAlpha) {
    bool done = false;
    Tween::Fade(image, 0, 0.5f).OnComplete([&] { done = true; });
    Frames(15);
    EXPECT_GT(image.color.a, 0);
    EXPECT_LT(image.color.a, 1);
    // Setting alpha to 1 on a copy takes it out of the comparison, so red, green and blue must be
    // bit for bit unchanged halfway through the fade.
    EXPECT_EQ(image.color.WithAlpha(1), (Color{0.2f, 0.4f, 0.6f, 1}));
    Frames(15);
    EXPECT_TRUE(done);
    EXPECT_EQ(image.color, (Color{0.2f, 0.4f, 0.6f, 0}));
}

TEST_F(TweenTarget, FadeOfGroupMovesItsOpacity) {
    Tween::Fade(group, 0.25f, 0.5f).SetEase(Ease::Linear);
    Frames(15);
    // Halfway from 1 to 0.25 on a linear ease: 1 - 0.75 * 0.5 = 0.625.
    EXPECT_NEAR(group.alpha, 0.625f, 1e-4f);
    Frames(15);
    EXPECT_EQ(group.alpha, 0.25f);
    EXPECT_FALSE(manager.IsTweening(group));
    EXPECT_EQ(image.color.a, 1); // the image on the same object is another target
}

TEST_F(TweenTarget, ColourAndFillReachTheirEnds) {
    Tween::ColorTo(image, Color{1, 0, 0, 0.5f}, 0.5f);
    Tween::Fill(image, 0.8f, 0.25f);
    // 0.25 s ends the fill but is only half of the colour tween, so two tweens on one image run
    // independently.
    Frames(15);
    EXPECT_EQ(image.fill, 0.8f);
    EXPECT_NE(image.color, (Color{1, 0, 0, 0.5f}));
    Frames(15);
    EXPECT_EQ(image.color, (Color{1, 0, 0, 0.5f}));
}

// Fade in over 0.2 s, and a fade out queued at once behind a 0.7 s delay: the second reads the
// alpha the first left, not the 0 it saw when it was made.
TEST_F(TweenTarget, QueuedFadeReadsItsStartWhenItsDelayEnds) {
    image.color = Color::White().WithAlpha(0);
    Tween::Fade(image, 1, 0.2f);
    bool gone = false;
    Tween::Fade(image, 0, 0.7f).SetDelay(0.7f).OnComplete([&] { gone = true; });
    Frames(42); // 0.7 s
    EXPECT_EQ(image.color.a, 1);
    Frames(21);
    // 21 of the fade's 42 frames have passed. Had it started from the alpha at creation, it would
    // run from 0 to 0 and fail here.
    EXPECT_GT(image.color.a, 0.05f);
    EXPECT_LT(image.color.a, 0.95f);
    Frames(21);
    EXPECT_TRUE(gone);
    EXPECT_EQ(image.color.a, 0);
}

TEST_F(TweenTarget, KillByTargetPicksTheRightComponent) {
    Tween::Fade(image, 0, 0.5f);
    Tween::Fade(group, 0, 0.5f);
    Tween::LocalMoveX(transform, 1, 0.5f);
    EXPECT_EQ(manager.Kill(image), 1);
    EXPECT_FALSE(manager.IsTweening(image));
    EXPECT_TRUE(manager.IsTweening(group));
    EXPECT_TRUE(manager.IsTweening(transform));
}

TEST_F(TweenTarget, ValueTweensHandEveryKindToTheirSetters) {
    std::vector<int> counts;
    float f = -1;
    Vector3 v;
    Color c;
    Tween::Value(100, 350, 1, [&](int x) { counts.push_back(x); });
    Tween::Value(2.0f, -1.0f, 1, [&](float x) { f = x; });
    Tween::Value(Vector3{1, 2, 3}, Vector3{-1, 0, 9}, 1, [&](Vector3 x) { v = x; });
    Tween::Value(Color::Black(), Color{0.5f, 1, 0, 0}, 1, [&](Color x) { c = x; });
    Frames(30);
    // The variable was initialised to -1, which is also the end value, so this shows that the
    // setter has run.
    EXPECT_GT(f, -1);
    EXPECT_LT(f, 2);
    Frames(30);
    EXPECT_EQ(f, -1);
    EXPECT_EQ(v, (Vector3{-1, 0, 9}));
    EXPECT_EQ(c, (Color{0.5f, 1, 0, 0}));
    // One call for each of the 60 frames and none at creation.
    ASSERT_EQ(counts.size(), 60u);
    EXPECT_EQ(counts.back(), 350);
    for (std::size_t i = 1; i < counts.size(); ++i) {
        // Equal neighbours are allowed, since rounding to int can repeat a value where the curve
        // is slow.
        EXPECT_GE(counts[i], counts[i - 1]);
    }
}

TEST_F(TweenTarget, ValueTweenTiedToTargetIsControlledThroughIt) {
    int calls = 0;
    Tween::Value(0.0f, 1.0f, 1, [&](float) { ++calls; }).SetTarget(group);
    Frames(2);
    EXPECT_TRUE(manager.IsTweening(group));
    manager.Pause(group);
    Frames(5);
    // Still the two calls made before the pause, so pausing through the group also stops the
    // setter.
    EXPECT_EQ(calls, 2);
    manager.Kill(group);
    EXPECT_EQ(manager.ActiveCount(), 0);
}

} // namespace
