/*
 * Steps an AnimationState through fixed slices of time and checks when entries start, complete,
 * blend and leave their track. The fixture ties one state and one skeleton to the same rig data.
 * Update moves time and fires callbacks, but the skeleton changes only on Apply, so pose checks go
 * through a helper that applies first, while timing checks read the entry directly. Queue timing
 * is driven by a table of cases; the other rules have a test each.
 */
#include "engine/skeleton/AnimationState.h"
#include "TestSkeletons.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

class AnimationStateTest : public ::testing::Test {
protected:
    std::shared_ptr<const SkeletonData> data = testdata::LoadRig();
    Skeleton skeleton{data};
    AnimationState state{data};

    // Takes whole steps, so 0.3 s at 0.05 is six updates and zero seconds is none. The small slack
    // stops rounding in the summed time from adding one step too many.
    void Run(float seconds, float step = 0.05f) {
        for (float t = 0; t < seconds - 1e-5f; t += step) {
            state.Update(step);
        }
    }
    // Applies the state first, so the result shows the tracks as they are now. It returns the
    // bone's local values, which need no world transform, and the index is used unchecked, so the
    // bone must exist in the rig.
    const BoneLocal& Posed(const char* bone) {
        state.Apply(skeleton);
        return skeleton.GetPose().bones[std::size_t(data->FindBone(bone))];
    }
};

// One row of the queue table. A delay of 0 means the end of the first entry's current loop, a
// positive one counts from its start and a negative one back from its end.
struct QueueCase {
    const char* label;
    bool firstLoops;
    float playedBeforeQueue;
    float delay;
    float expectedStart; // in the first entry's track time
};

class QueueRule : public AnimationStateTest, public ::testing::WithParamInterface<QueueCase> {};

TEST_P(QueueRule, QueuedEntryStartsAtTheDocumentedTime) {
    const QueueCase& c = GetParam();
    int completions = 0;
    TrackEntry* first = state.SetAnimation(0, "wave", c.firstLoops); // 1 s long
    ASSERT_NE(first, nullptr);
    first->onComplete = [&](TrackEntry&) { ++completions; };
    Run(c.playedBeforeQueue);
    TrackEntry* queued = state.AddAnimation(0, "slide", true, c.delay);
    ASSERT_NE(queued, nullptr);
    EXPECT_NEAR(queued->Delay(), c.expectedStart, 1e-4f);

    const float step = 0.01f;
    float time = c.playedBeforeQueue;
    // Small steps find the moment of the switch to within 0.01 s. The 10 s limit turns an entry
    // that never starts into a failure instead of an endless loop.
    while (state.GetCurrent(0) == first) {
        state.Update(step);
        time += step;
        ASSERT_LT(time, 10.0f) << "the queued entry never started";
    }
    EXPECT_EQ(state.GetCurrent(0), queued);
    // Summed steps land a hair below a boundary, so the switch may come one step late.
    EXPECT_GE(time, c.expectedStart - 1e-4f);
    EXPECT_LE(time, std::max(c.expectedStart, c.playedBeforeQueue) + step + 1e-3f);
    EXPECT_NEAR(queued->TrackTime(), time - c.expectedStart, 1e-3f); // the overshoot is carried over
    // Loops the first entry finished before giving way: 3 when it loops until 3.0, 1 when it is
    // replaced at 1.5, 0 when it is cut off at 0.75. The slack stops a sum just below a whole
    // second from losing a loop.
    EXPECT_EQ(completions, int(std::floor(std::min(time, c.expectedStart) + 1e-4f)));
}

// The first entry lasts 1 s, so a delay of -0.25 starts the next at 0.75, and queueing at 2.3 in a
// loop waits for 3.0. A non-looping entry already at 1.5 is past its end, so the next starts there
// and not back at 1.0. The labels become test names and must be unique.
INSTANTIATE_TEST_SUITE_P(Table, QueueRule,
                         ::testing::Values(QueueCase{"AtTheEnd", false, 0, 0, 1.0f},
                                           QueueCase{"PositiveFromStart", false, 0, 0.3f, 0.3f},
                                           QueueCase{"NegativeBeforeEnd", false, 0, -0.25f, 0.75f},
                                           QueueCase{"LoopingAtEndOfCurrentLoop", true, 2.3f, 0, 3.0f},
                                           QueueCase{"AlreadyPastEndStartsNow", false, 1.5f, 0, 1.5f}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(AnimationStateTest, NonLoopingCompletesOnceAndHoldsItsLastPose) {
    int completions = 0;
    TrackEntry* e = state.SetAnimation(0, "wave", false);
    e->onComplete = [&](TrackEntry& done) {
        EXPECT_EQ(&done, e);
        ++completions;
    };
    Run(0.9f);
    EXPECT_FALSE(e->IsComplete());
    Run(0.5f);
    EXPECT_TRUE(e->IsComplete());
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(Posed("arm").rotation, 180, 1e-3f); // setup 90 + the last key's 90
}

// The two scales multiply, so a zero in either one holds the entry. At speed 2 the last 0.1 s adds
// 0.2 to the 0.3 reached before.
TEST_F(AnimationStateTest, TimeScaleZeroFreezesTrackTime) {
    TrackEntry* e = state.SetAnimation(0, "wave", true);
    Run(0.3f);
    state.timeScale = 0;
    Run(1.0f);
    EXPECT_NEAR(e->TrackTime(), 0.3f, 1e-4f);
    state.timeScale = 1;
    e->timeScale = 0;
    Run(1.0f);
    EXPECT_NEAR(e->TrackTime(), 0.3f, 1e-4f);
    e->timeScale = 2;
    Run(0.1f);
    EXPECT_NEAR(e->TrackTime(), 0.5f, 1e-4f);
}

// Time 2.5 passes the ends at 1 and 2, hence two completions, and wraps to 0.5, where the arm is
// halfway to its last key of 90. The callback here is the state's own, not the entry's.
TEST_F(AnimationStateTest, LoopingWrapsAndCompletesEveryLoop) {
    int completions = 0;
    state.onComplete = [&](TrackEntry&) { ++completions; };
    TrackEntry* e = state.SetAnimation(0, "wave", true);
    Run(2.5f, 0.1f);
    EXPECT_EQ(completions, 2);
    EXPECT_NEAR(e->AnimationTime(), 0.5f, 1e-3f);
    EXPECT_NEAR(Posed("arm").rotation, 90 + 45, 1e-2f);
}

TEST_F(AnimationStateTest, MixingBlendsFromTheOldPoseToTheNew) {
    // Must come before the switch, because the new entry already holds its mix duration when
    // SetAnimation returns.
    state.SetMix("wave", "slide", 0.2f);
    state.SetAnimation(0, "wave", false);
    Run(1.0f);
    TrackEntry* slide = state.SetAnimation(0, "slide", false);
    EXPECT_FLOAT_EQ(slide->mixDuration, 0.2f);
    state.Update(0.1f);
    // Halfway: the arm between wave's held 180 and slide's setup 90; the body halfway to
    // slide's x of 0.5 at 0.1 s.
    EXPECT_NEAR(Posed("arm").rotation, 135, 1e-3f);
    EXPECT_NEAR(Posed("body").x, 0.25f, 1e-4f);
    // The mix has now run its full 0.2 s, so nothing of the old entry remains: the arm is at setup
    // and the body at slide's own x for 0.2 s.
    state.Update(0.1f);
    EXPECT_NEAR(Posed("arm").rotation, 90, 1e-3f);
    EXPECT_NEAR(Posed("body").x, 1.0f, 1e-4f);
}

TEST_F(AnimationStateTest, DefaultMixAppliesAndZeroSwitchesAtOnce) {
    state.SetAnimation(0, "wave", false);
    Run(1.0f);
    EXPECT_FLOAT_EQ(state.SetAnimation(0, "slide", false)->mixDuration, AnimationState::DefaultMix);
    state.defaultMix = 0;
    state.SetAnimation(0, "wave", false);
    Run(1.0f);
    state.SetAnimation(0, "slide", false);
    // No Update lies between the switch and this check; with no mix, the first Apply already shows
    // the new animation alone.
    EXPECT_NEAR(Posed("arm").rotation, 90, 1e-3f);
}

TEST_F(AnimationStateTest, UnknownNameIsRefusedWithAMessageNamingTheFile) {
    LogCapture log;
    EXPECT_EQ(state.SetAnimation(0, "dance", true), nullptr);
    EXPECT_EQ(state.AddAnimation(0, "dance", true, 0), nullptr);
    EXPECT_TRUE(log.Contains("rig.json: no animation \"dance\""));
    EXPECT_EQ(state.GetCurrent(0), nullptr);
}

TEST_F(AnimationStateTest, ClearTrackReturnsToSetupAndLayersOverrideOnlyWhatTheyKey) {
    state.SetAnimation(0, "wave", true);
    state.SetAnimation(1, "flash", true);
    state.SetAnimation(2, "talk", false);
    Run(0.6f);
    EXPECT_NEAR(Posed("arm").rotation, 90 + 54, 1e-2f);
    EXPECT_EQ(skeleton.GetPose().slotColors[0], Color(1, 0, 0));
    EXPECT_EQ(skeleton.GetPose().slotAttachments[1], data->FindAttachmentName("open"));
    state.ClearTrack(0);
    EXPECT_NEAR(Posed("arm").rotation, 90, 1e-3f);
    EXPECT_EQ(skeleton.GetPose().slotColors[0], Color(1, 0, 0)); // track 1 still plays
    state.ClearTracks();
    // Called only for its Apply. Without it the skeleton would still hold the colour and
    // attachment posed before the tracks were cleared.
    Posed("arm");
    EXPECT_EQ(skeleton.GetPose().slotColors[0], Color::White());
    EXPECT_EQ(skeleton.GetPose().slotAttachments[1], data->FindAttachmentName("closed"));
}

TEST_F(AnimationStateTest, CallbacksMaySwitchAnimationsAndRapidSwitchesStayBounded) {
    TrackEntry* e = state.SetAnimation(0, "wave", false);
    // Replaces the very entry whose callback is running, queues another behind it and clears a
    // track that was never used. At 1.2 s slide has played for about 0.2 s, so the queued wave is
    // still waiting.
    e->onComplete = [&](TrackEntry&) {
        state.SetAnimation(0, "slide", false);
        state.AddAnimation(0, "wave", true, 0);
        state.ClearTrack(1);
    };
    Run(1.2f);
    ASSERT_NE(state.GetCurrent(0), nullptr);
    EXPECT_EQ(state.GetCurrent(0)->Name(), "slide");
    for (int i = 0; i < 200; ++i) { // a new note every frame
        state.SetAnimation(0, i % 2 ? "wave" : "slide", true);
        state.Update(0.016f);
        state.Apply(skeleton);
    }
    EXPECT_TRUE(std::isfinite(skeleton.GetPose().bones[2].rotation));
}

} // namespace

// Entries are reused once they leave their track: a new one starts from the defaults, with no
// callback or speed of the entry that used the storage before.
TEST_F(AnimationStateTest, ReusedEntriesStartFresh) {
    int oldCalls = 0;
    for (int round = 0; round < 4; ++round) {
        TrackEntry* e = state.SetAnimation(0, "wave", false);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->timeScale, 1);
        EXPECT_FALSE(e->onComplete);
        EXPECT_FALSE(e->loop);
        EXPECT_EQ(e->TrackTime(), 0);
        e->timeScale = 3;
        e->onComplete = [&](TrackEntry&) { ++oldCalls; };
        state.AddAnimation(0, "flash", true, 0.2f);
        // At speed 3 this step brings the entry to 0.15, short of the queued start at 0.2 and of
        // its own end at 1, so the callback has no completion to report in any round.
        state.Update(0.05f);
        state.ClearTrack(0);
        state.Update(0.05f); // the cleared entries are free to reuse from here
    }
    TrackEntry* last = state.SetAnimation(0, "flash", true);
    Run(1.2f);
    EXPECT_EQ(oldCalls, 0); // none of the earlier callbacks ran for the new entries
    // A leftover speed of 3 would give 3.6 here.
    EXPECT_NEAR(last->TrackTime(), 1.2f, 1e-4f);
}
