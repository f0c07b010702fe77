/*
 * Exercises what happens when a running tween is disturbed: killed, paused, robbed of its target,
 * or changed from inside its own callbacks. Tests start tweens through Tween, step time with
 * Frames, where 60 frames make one second, and act through either a TweenHandle or the manager by
 * target. Many assertions sit one frame before and one frame after an expected end, so durations
 * and frame counts must be changed together. The callback tests also fix the rules for slot reuse:
 * old handles must not reach a new tween, and a pass over the tweens must tolerate callbacks that
 * add or end some.
 */
#include "TweenTestSupport.h"

#include <algorithm>
#include <string>

using namespace engine;
using engine::testing_support::TweenFixture;

namespace {

// ------------------------------------------------------------------ kill

struct KillCase {
    std::string name;
    bool complete;
    bool byHandle;
    // Seconds before the move starts; with 1 the kill after 10 frames arrives while the tween is
    // still waiting.
    float delay;
};

class KillTween : public TweenFixture, public testing::WithParamInterface<KillCase> {};

TEST_P(KillTween, CompleteJumpsToEndAndCallsBackOnceOtherwiseNothing) {
    const KillCase& c = GetParam();
    // A nonzero y shows whether completing an x-only tween overwrites the other axes.
    transform.SetLocalPosition({0, 5, 0});
    int completions = 0;
    const TweenHandle h =
        Tween::LocalMoveX(transform, 1, 1).SetDelay(c.delay).OnComplete([&] { ++completions; });
    Frames(10);
    // Still 0 in the delayed cases, so a kill without completion has to leave x at 0 there, while
    // a completing one jumps to 1 even though the tween never began to move.
    const float before = transform.LocalPosition().x;
    if (c.byHandle) {
        h.Kill(c.complete);
    } else {
        EXPECT_EQ(manager.Kill(transform, c.complete), 1);
    }
    EXPECT_EQ(transform.LocalPosition().x, c.complete ? 1 : before);
    EXPECT_EQ(transform.LocalPosition().y, 5); // an axis tween leaves the others alone, even when completed
    EXPECT_EQ(completions, c.complete ? 1 : 0);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(manager.IsTweening(transform));

    h.Kill(true); // a stale handle does nothing
    // The undelayed move had 50 frames left and the delayed one would start moving after 50, so
    // within 90 frames a tween that survived the kill would change x or call back.
    Frames(90);
    EXPECT_EQ(completions, c.complete ? 1 : 0);
    EXPECT_EQ(transform.LocalPosition().x, c.complete ? 1 : before);
}

INSTANTIATE_TEST_SUITE_P(Ways, KillTween,
                         testing::Values(KillCase{"ByTarget", false, false, 0},
                                         KillCase{"ByTargetCompleting", true, false, 0},
                                         KillCase{"ByHandle", false, true, 0},
                                         KillCase{"ByHandleCompleting", true, true, 0},
                                         KillCase{"CompletingDuringDelay", true, false, 1},
                                         KillCase{"DuringDelay", false, true, 1}),
                         [](const testing::TestParamInfo<KillCase>& info) { return info.param.name; });

using TweenControl = TweenFixture;

TEST_F(TweenControl, PauseAndPlayByTargetHoldOnlyThatTarget) {
    Transform& other = world.CreateObject("B").GetTransform();
    Tween::LocalMoveX(transform, 1, 0.5f).SetEase(Ease::Linear);
    Tween::Scale(transform, 2, 0.5f).SetEase(Ease::Linear);
    Tween::LocalMoveX(other, 1, 0.5f).SetEase(Ease::Linear);
    Frames(15);
    // The count covers both the move and the scale on this transform, but not the move on the
    // other one.
    EXPECT_EQ(manager.Pause(transform), 2);
    const float heldX = transform.LocalPosition().x;
    // Twice the 15 frames that were left, so the other object's move finishes while this one is
    // held.
    Frames(30);
    EXPECT_EQ(transform.LocalPosition().x, heldX);
    EXPECT_EQ(other.LocalPosition().x, 1);
    EXPECT_TRUE(manager.IsTweening(transform)); // paused tweens still count
    EXPECT_FALSE(manager.IsTweening(other));

    EXPECT_EQ(manager.Play(transform), 2);
    Frames(14); // resumes where it stood, not from the start
    // 15 frames before the pause plus 14 after it make 29 of 30, which on a linear ease is 29/30
    // of the way.
    EXPECT_NEAR(transform.LocalPosition().x, 29.0f / 30, 1e-3f);
    Frames(1);
    EXPECT_EQ(transform.LocalPosition().x, 1);
    EXPECT_EQ(transform.LocalScale(), (Vector3{2, 2, 2}));
    EXPECT_FALSE(manager.IsTweening(transform));
}

TEST_F(TweenControl, PausedHandleHoldsItsDelayToo) {
    const TweenHandle h = Tween::LocalMoveX(transform, 1, 0.25f).SetDelay(0.25f);
    h.Pause();
    EXPECT_FALSE(h.IsPlaying());
    Frames(60);
    EXPECT_EQ(transform.LocalPosition().x, 0);
    h.Play();
    // The 0.25 s delay and the 0.25 s move take 30 frames in total. Had the delay run down during
    // the pause, the tween would be over before frame 29.
    Frames(29);
    EXPECT_TRUE(h.IsPlaying());
    Frames(1);
    EXPECT_EQ(transform.LocalPosition().x, 1);
}

// ------------------------------------------------------------------ destroyed targets

TEST_F(TweenControl, DestroyedTargetEndsItsTweensSilently) {
    GameObject& doomed = world.CreateObject("Doomed");
    auto& image = doomed.AddComponent<testing_support::TestImage>();
    int completions = 0;
    const TweenHandle move =
        Tween::LocalMoveX(doomed.GetTransform(), 1, 0.5f).OnComplete([&] { ++completions; });
    const TweenHandle fade = Tween::Fade(image, 0, 0.5f).OnComplete([&] { ++completions; });
    int valueCalls = 0;
    // A value tween has no object of its own to animate; SetTarget ties its life to the image, so
    // it must stop calling the setter once the image is gone.
    const TweenHandle value = Tween::Value(0.0f, 1.0f, 0.5f, [&](float) { ++valueCalls; }).SetTarget(image);
    Tween::LocalMoveX(transform, 1, 0.5f); // a bystander
    Frames(10);
    world.Destroy(doomed);
    Frames(1); // destroyed at the end of this frame
    // Read only after the frame in which the object is destroyed, because the setter may still run
    // during that frame.
    const int callsAtDestroy = valueCalls;
    // Together with the 11 frames before, this outlasts every 0.5 s tween, so the bystander has
    // finished too and the active count can be zero.
    Frames(40);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(valueCalls, callsAtDestroy);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(value.IsActive());
    EXPECT_EQ(manager.ActiveCount(), 0);
    EXPECT_EQ(transform.LocalPosition().x, 1);
}

// ------------------------------------------------------------------ callbacks

TEST_F(TweenControl, CompletionMayStartAndKillTweensOnItsOwnTarget) {
    TweenHandle second;
    int rotations = 0;
    // Declared ahead of the completion that kills it, and long enough at 2 s to be still running
    // when that completion fires at frame 15.
    TweenHandle rotation;
    // Made first, so the tween started by its completion lands in the rotation's freed slot,
    // ahead of the frame's pass.
    const TweenHandle first = Tween::LocalMoveX(transform, 1, 0.25f).OnComplete([&] {
        manager.Kill(transform); // the rotation; this tween has already ended
        second = Tween::LocalMoveX(transform, 2, 0.25f);
    });
    rotation = Tween::LocalRotate(transform, 90, 2).OnComplete([&] { ++rotations; });
    Frames(15);
    EXPECT_EQ(transform.LocalPosition().x, 1);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(rotation.IsActive());
    EXPECT_TRUE(second.IsActive());
    first.SetDelay(5).Kill(); // stale: the reused slot belongs to someone else now
    EXPECT_TRUE(second.IsActive());
    // The second move was born in frame 15 and needs 15 frames of its own. Had it also advanced in
    // the frame of its birth, it would already be at 2 here.
    Frames(14);
    EXPECT_LT(transform.LocalPosition().x, 2);
    Frames(1); // born during the completion, it starts counting on the next frame
    EXPECT_EQ(transform.LocalPosition().x, 2);
    EXPECT_EQ(rotations, 0);
}

TEST_F(TweenControl, CompletingKillKeepsTweensItsCompletionsStart) {
    int chained = 0;
    // Two chained tweens: the second cannot reuse the finished tween's slot and goes ahead of
    // the Kill's pass.
    Tween::LocalMoveX(transform, 1, 1).OnComplete([&] {
        Tween::LocalMoveY(transform, 3, 0.25f).OnComplete([&] { ++chained; });
        Tween::Scale(transform, 2, 0.25f).OnComplete([&] { ++chained; });
    });
    // The count is 1 because only the tween that existed when Kill was called is ended; the two
    // started by its completion are left out, although they have the same target.
    EXPECT_EQ(manager.Kill(transform, true), 1);
    EXPECT_EQ(transform.LocalPosition().x, 1);
    // The chained tweens have been started but not advanced, so y and the scale still hold their
    // old values.
    EXPECT_EQ(transform.LocalPosition().y, 0);
    EXPECT_EQ(transform.LocalScale(), Vector3::One());
    EXPECT_TRUE(manager.IsTweening(transform));
    Frames(15);
    EXPECT_EQ(transform.LocalPosition().y, 3);
    EXPECT_EQ(transform.LocalScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(chained, 2);
}

// Kill is entered again from a completion that it is running itself. The scale tween may be
// completed by the inner or the outer call, but its completion must run just once, and the move's
// own completion must not recurse.
TEST_F(TweenControl, CompletionMayCompleteTheOtherTweensBeingKilled) {
    int scaleCompletions = 0;
    Tween::LocalMoveX(transform, 1, 1).OnComplete([&] { manager.Kill(transform, true); });
    Tween::Scale(transform, 2, 1).OnComplete([&] { ++scaleCompletions; });
    manager.Kill(transform, true);
    EXPECT_EQ(transform.LocalPosition().x, 1);
    EXPECT_EQ(transform.LocalScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(scaleCompletions, 1);
    EXPECT_FALSE(manager.IsTweening(transform));
}

TEST_F(TweenControl, ValueSetterMayKillItsOwnTween) {
    // Captured by reference and filled in when Value returns. That is in time, because the setter
    // first runs when a frame advances.
    TweenHandle self;
    int calls = 0;
    self = Tween::Value(0, 10, 1, [&](int) {
        self.Kill(true);
        Tween::Value(0.0f, 1.0f, 0.1f, [](float) {}); // and start another, maybe in the freed slot
        ++calls;                                      // this setter must still be alive here
    });
    Frames(3);
    // One call over three frames means that neither the completing kill nor a later frame runs the
    // setter again.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(self.IsActive());
}

// ------------------------------------------------------------------ punch

struct PunchCase {
    std::string name;
    int vibrato;
    float elasticity;
};

class PunchTween : public TweenFixture, public testing::WithParamInterface<PunchCase> {};

// Samples the 29 frames before the end to find the extremes, then checks that frame 30 restores
// the start scale exactly. The bounds scale with the punch: for 0.25 and elasticity 1 the scale
// may range from 0.30 to 0.80.
TEST_P(PunchTween, OscillatesAroundStartAndReturnsToItExactly) {
    const PunchCase& c = GetParam();
    const Vector3 start{0.55f, 0.55f, 0};
    const Vector3 punch{0.25f, 0.25f, 0};
    transform.SetLocalScale(start);
    bool done = false;
    Tween::PunchScale(transform, punch, 0.5f, c.vibrato, c.elasticity).OnComplete([&] { done = true; });
    float highest = start.x;
    float lowest = start.x;
    for (int i = 0; i < 29; ++i) {
        Frames(1);
        const Vector3 s = transform.LocalScale();
        EXPECT_EQ(s.x, s.y);
        EXPECT_EQ(s.z, 0);
        highest = std::max(highest, s.x);
        lowest = std::min(lowest, s.x);
    }
    // Guards against a punch that barely moves: the peak must exceed 0.55 + 0.025 = 0.575.
    EXPECT_GT(highest, start.x + 0.1f * punch.x);
    EXPECT_LE(highest, start.x + punch.x);
    // Swings past the start are the punch scaled by the elasticity (and the decay).
    EXPECT_GE(lowest, start.x - c.elasticity * punch.x - 1e-6f);
    // With no vibrato or no elasticity the scale must stay on the punch side of the start, even
    // for the case with vibrato 0 and elasticity 0.01.
    if (c.vibrato == 0 || c.elasticity == 0) {
        EXPECT_GE(lowest, start.x - 1e-6f);
    } else if (c.elasticity == 1) {
        // Full elasticity must really swing back through the start, here to below 0.55 - 0.0125 =
        // 0.5375.
        EXPECT_LT(lowest, start.x - 0.05f * punch.x);
    }
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(transform.LocalScale(), start);
}

INSTANTIATE_TEST_SUITE_P(Settings, PunchTween,
                         testing::Values(PunchCase{"Default", 10, 1}, PunchCase{"OneVibrato", 1, 1},
                                         PunchCase{"NoVibrato", 0, 0.01f}, PunchCase{"Inelastic", 4, 0}),
                         [](const testing::TestParamInfo<PunchCase>& info) { return info.param.name; });

TEST_F(TweenControl, KilledPunchCompletesAtItsStartScale) {
    transform.SetLocalScale({1, 1, 1});
    Frames(1);
    Tween::PunchScale(transform, {0.5f, 0.5f, 0}, 1);
    Frames(10);
    EXPECT_NE(transform.LocalScale(), (Vector3{1, 1, 1}));
    // The end value of a punch is its start scale, so completing it undoes the displacement
    // instead of leaving the punched size.
    manager.Kill(transform, true);
    EXPECT_EQ(transform.LocalScale(), (Vector3{1, 1, 1}));
}

} // namespace
