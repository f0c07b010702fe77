/*
 * Checks the basic timing and end values of tweens on transforms: each kind of move, scale and
 * rotation, then delays, loops and time modes. Case tables hold functions that start or configure
 * a tween, and one parameterised test per table runs them through the same steps. A 0.5 s tween
 * takes 30 calls of a 60 per second frame, so tests stop one frame early to prove that it is still
 * running and then step once more. End values are compared exactly wherever the tween writes them
 * directly.
 */
#include "TweenTestSupport.h"

#include <cmath>
#include <functional>
#include <string>

using namespace engine;
using engine::testing_support::TweenFixture;

namespace {

// ------------------------------------------------------------------ transform kinds

struct TransformCase {
    std::string name;
    std::function<TweenHandle(Transform&)> start; // each runs 0.5 s
    // Returns a Vector3 for every kind so that one test body serves them all; rotations put their
    // angle in x and leave y and z at 0.
    std::function<Vector3(const Transform&)> read;
    Vector3 end;
    float tolerance; // world-space writes go through the parent's inverse: not bit-exact
};

const TransformCase transformCases[] = {
    {"Move",
     [](Transform& t) {
         return Tween::Move(t, {4, -2, 1}, 0.5f);
     },
     [](const Transform& t) { return t.Position(); },
     {4, -2, 1},
     1e-4f},
    {"MoveX",
     [](Transform& t) { return Tween::MoveX(t, 4, 0.5f); },
     [](const Transform& t) { return t.Position(); },
     {4, 1.4f, 0},
     1e-4f},
    {"MoveY",
     [](Transform& t) { return Tween::MoveY(t, -2, 0.5f); },
     [](const Transform& t) { return t.Position(); },
     {9.4f, -2, 0},
     1e-4f},
    {"LocalMove",
     [](Transform& t) {
         return Tween::LocalMove(t, {0.1f, 0.2f, 1}, 0.5f);
     },
     [](const Transform& t) { return t.LocalPosition(); },
     {0.1f, 0.2f, 1},
     0},
    {"LocalMoveX",
     [](Transform& t) { return Tween::LocalMoveX(t, 0.1f, 0.5f); },
     [](const Transform& t) { return t.LocalPosition(); },
     {0.1f, 0.3f, 0},
     0},
    {"LocalMoveY",
     [](Transform& t) { return Tween::LocalMoveY(t, 0.1f, 0.5f); },
     [](const Transform& t) { return t.LocalPosition(); },
     {0.7f, 0.1f, 0},
     0},
    {"Scale",
     [](Transform& t) {
         return Tween::Scale(t, {0.1f, 0.2f, 1}, 0.5f);
     },
     [](const Transform& t) { return t.LocalScale(); },
     {0.1f, 0.2f, 1},
     0},
    {"ScaleUniform",
     [](Transform& t) { return Tween::Scale(t, 0.2f, 0.5f); },
     [](const Transform& t) { return t.LocalScale(); },
     {0.2f, 0.2f, 0.2f},
     0},
    {"Rotate",
     [](Transform& t) { return Tween::Rotate(t, 450, 0.5f); },
     [](const Transform& t) {
         // The angle must read back as 450, not wrapped to 90.
         return Vector3{t.Rotation(), 0, 0};
     },
     {450, 0, 0},
     0},
    {"LocalRotate",
     [](Transform& t) { return Tween::LocalRotate(t, 0.35f, 0.5f); },
     [](const Transform& t) {
         return Vector3{t.LocalRotation(), 0, 0};
     },
     {0.35f, 0, 0},
     0},
};

// The child sits under a moved, turned, scaled parent, so local and world values differ and a
// tween writing the wrong space lands elsewhere.
class TransformTween : public TweenFixture, public testing::WithParamInterface<TransformCase> {
protected:
    GameObject& child = world.CreateObject("Child", &transform);
    void SetUp() override {
        // The parent scales the child's local (0.7, 0.3) to (1.4, 0.6), turns it by 90 degrees to
        // (-0.6, 1.4) and moves it to (9.4, 1.4). The expected ends of the MoveX and MoveY cases
        // take their untouched axis from this result, so they must change along with these values.
        transform.SetLocalPosition({10, 0, 0});
        transform.SetLocalRotation(90);
        transform.SetLocalScale({2, 2, 1});
        // Starts where a + (b − a) is not b in floats, so an end value must be written, not computed.
        child.GetTransform().SetLocalPosition({0.7f, 0.3f, 0}); // world (9.4, 1.4, 0)
        child.GetTransform().SetLocalScale({1.3f, 0.55f, 1});
        child.GetTransform().SetLocalRotation(1.3f);
    }
};

// Zero tolerance means exact equality of the whole vector, which is how the table marks kinds
// whose end value is written without conversion.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
    if (tolerance == 0) {
        EXPECT_EQ(actual, expected);
        return;
    }
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_P(TransformTween, ReachesExactEndAtEndTimeAndNotBefore) {
    const TransformCase& c = GetParam();
    Transform& target = child.GetTransform();
    // Read through the case's own function, so the start is in the same space as the end value.
    const Vector3 start = c.read(target);
    int completions = 0;
    const TweenHandle h = c.start(target).OnComplete([&] { ++completions; });

    Frames(15);
    const Vector3 middle = c.read(target);
    // Differing from both start and end halfway shows that the tween really moves and does not
    // jump at either end.
    EXPECT_NE(middle, start);
    EXPECT_NE(middle, c.end);
    Frames(14);
    // After 29 of 30 frames the tween must still be alive, which catches a duration that is one
    // frame short.
    EXPECT_TRUE(h.IsActive());
    EXPECT_EQ(completions, 0);
    Frames(1); // 30 frames: 0.5 s
    ExpectNear(c.read(target), c.end, c.tolerance);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(manager.IsTweening(target));
    EXPECT_EQ(completions, 1);
    // Extra frames after the end would reveal a completion that fires again.
    Frames(10);
    EXPECT_EQ(completions, 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TransformTween, testing::ValuesIn(transformCases),
                         [](const testing::TestParamInfo<TransformCase>& info) { return info.param.name; });

// ------------------------------------------------------------------ rotation, delay, loops

using TweenManagerTest = TweenFixture;

// At 12 degrees per frame the angle passes 360 after frame 30. A rotation that took the shortest
// way would treat 720 as 0 and not turn at all.
TEST_F(TweenManagerTest, RotationTakesTheWholeAngle) {
    Tween::LocalRotate(transform, 720, 1).SetEase(Ease::Linear);
    float previous = 0;
    bool passed360 = false;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        EXPECT_GT(transform.LocalRotation(), previous); // always forward, never wrapped
        previous = transform.LocalRotation();
        passed360 = passed360 || (previous > 360 && previous < 720);
    }
    EXPECT_TRUE(passed360);
    EXPECT_EQ(transform.LocalRotation(), 720);
}

TEST_F(TweenManagerTest, DelayWaitsAndStartValueIsReadWhenItEnds) {
    Tween::LocalMoveX(transform, 1, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f);
    Frames(5);
    transform.SetLocalPosition({0.5f, 0, 0}); // moved during the delay: the tween starts from here
    Frames(10);                               // 0.25 s: the delay is over
    EXPECT_NEAR(transform.LocalPosition().x, 0.5f, 1e-4f);
    Frames(15); // half-way
    // Halfway between the moved start 0.5 and the end 1. A start read at creation would give 0.5
    // here instead.
    EXPECT_NEAR(transform.LocalPosition().x, 0.75f, 1e-3f);
    Frames(15);
    EXPECT_EQ(transform.LocalPosition().x, 1);
    EXPECT_FALSE(manager.IsTweening(transform));
}

struct LoopCase {
    std::string name;
    // The total number of cycles, not the repeats after the first: 3 loops of 0.25 s take 45
    // frames.
    int loops;
    LoopType type;
    // Yoyo reverses every second cycle, so an even count ends back at the start, 0, and an odd one
    // at 1.
    float endX;
};

class LoopTween : public TweenFixture, public testing::WithParamInterface<LoopCase> {};

TEST_P(LoopTween, CompletesOnceAfterTheLastCycle) {
    const LoopCase& c = GetParam();
    int completions = 0;
    Tween::LocalMoveX(transform, 1, 0.25f).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
    // Stops one frame before the last cycle ends, for example at frame 44 of 45, so a completion
    // fired per cycle would be caught.
    Frames(15 * c.loops - 1);
    EXPECT_EQ(completions, 0);
    Frames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(transform.LocalPosition().x, c.endX);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LoopTween,
                         testing::Values(LoopCase{"RestartThrice", 3, LoopType::Restart, 1},
                                         LoopCase{"YoyoTwice", 2, LoopType::Yoyo, 0},
                                         LoopCase{"YoyoThrice", 3, LoopType::Yoyo, 1}),
                         [](const testing::TestParamInfo<LoopCase>& info) { return info.param.name; });

TEST_F(TweenManagerTest, YoyoComesBackAlongTheSameCurve) {
    Tween::LocalMoveX(transform, 1, 0.5f).SetLoops(-1, LoopType::Yoyo);
    Frames(10);
    const float outward = transform.LocalPosition().x;
    Frames(40); // 20 frames into the way back = 10 frames before its end
    // Frame 50 is 20 frames into the way back, which mirrors frame 10 on the way out. Easing the
    // return as a fresh forward run would match only on a symmetric curve.
    EXPECT_NEAR(transform.LocalPosition().x, outward, 1e-4f);
    EXPECT_TRUE(manager.IsTweening(transform));
}

// ------------------------------------------------------------------ time modes

struct TimeModeCase {
    std::string name;
    TimeMode managerDefault;
    // Chooses whether the manager's default changes before or after the tween is made, because a
    // tween keeps the default that was in force at its creation.
    bool defaultSetAfterCreation;
    // Applied to the new handle before any frame runs; a mode set here overrides the manager's
    // default.
    std::function<void(TweenHandle)> configure;
    bool movesWhileTimeScaleIsZero;
};

class TimeModeTween : public TweenFixture, public testing::WithParamInterface<TimeModeCase> {};

TEST_P(TimeModeTween, GameTimeTweensStandStillAtTimeScaleZero) {
    const TimeModeCase& c = GetParam();
    if (!c.defaultSetAfterCreation) {
        manager.SetDefaultTimeMode(c.managerDefault);
    }
    const TweenHandle h = Tween::LocalMoveX(transform, 1, 0.5f);
    c.configure(h);
    if (c.defaultSetAfterCreation) {
        manager.SetDefaultTimeMode(c.managerDefault);
    }
    // Game time now stands still while unscaled time runs on, so 30 frames finish an unscaled
    // tween and leave a game-time one at its start.
    world.GetTime().SetTimeScale(0);
    Frames(30);
    if (c.movesWhileTimeScaleIsZero) {
        EXPECT_EQ(transform.LocalPosition().x, 1);
        EXPECT_FALSE(h.IsActive());
    } else {
        EXPECT_EQ(transform.LocalPosition().x, 0);
        EXPECT_TRUE(h.IsActive());
        world.GetTime().SetTimeScale(1);
        // The full 30 frames are still needed, since none of the frozen time counted towards the
        // duration.
        Frames(30);
        EXPECT_EQ(transform.LocalPosition().x, 1);
    }
}

// Leaves the tween as created, so the case tests the manager's default alone.
const auto noSetting = [](TweenHandle) {};
INSTANTIATE_TEST_SUITE_P(
    Modes, TimeModeTween,
    testing::Values(TimeModeCase{"DefaultIsGameTime", TimeMode::Game, false, noSetting, false},
                    TimeModeCase{"SetUpdateUnscaled", TimeMode::Game, false,
                                 [](TweenHandle h) { h.SetUpdate(TimeMode::Unscaled); }, true},
                    TimeModeCase{"SetUnscaledTrue", TimeMode::Game, false,
                                 [](TweenHandle h) { h.SetUnscaled(true); }, true},
                    TimeModeCase{"GlobalDefaultUnscaled", TimeMode::Unscaled, false, noSetting, true},
                    TimeModeCase{"OwnModeBeatsGlobalDefault", TimeMode::Unscaled, false,
                                 [](TweenHandle h) { h.SetUpdate(TimeMode::Game); }, false},
                    TimeModeCase{"GlobalDefaultAppliesToLaterTweensOnly", TimeMode::Unscaled, true, noSetting,
                                 false}),
    [](const testing::TestParamInfo<TimeModeCase>& info) { return info.param.name; });

} // namespace
