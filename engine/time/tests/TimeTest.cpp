/*
 * Checks frame time, the fixed steps drawn from it and the fixed-step clock against hand-worked
 * values. Results that went through float are compared with tolerance, while step counts and the
 * tick clock must match exactly.
 */
#include "engine/time/Time.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Time, FixedStepsFollowScaledTime) {
    struct Case {
        double frame;
        float scale;
        int frames;
        int expectedSteps;
    };
    const Case cases[] = {
        {1.0 / 60, 1, 60, 50}, // one second at 60 Hz: 50 steps of 0.02 s
        {0.02, 1, 10, 10},     // frames exactly one step long never skip one to rounding
        {1.0 / 60, 0, 60, 0},  // frozen time takes no steps
        {1.0 / 60, 2, 30, 50}, // double speed
        {1.0, 1, 1, 16},       // a stall is capped at a third of a second
    };
    for (const Case& c : cases) {
        // A fresh Time per case keeps one case's leftover accumulator out of the next.
        Time time;
        time.SetTimeScale(c.scale);
        int steps = 0;
        for (int i = 0; i < c.frames; ++i) {
            time.BeginFrame(c.frame);
            steps += time.TakeFixedSteps();
        }
        EXPECT_EQ(steps, c.expectedSteps) << "frame " << c.frame << " scale " << c.scale;
    }
}

TEST(Time, ScaledAndUnscaledTimeSplitUnderTimeScale) {
    Time time;
    time.BeginFrame(0.1);
    // The scale changes after the first frame, so only the second is frozen: game time stays at
    // 0.1 s while real time reaches 0.2 s.
    time.SetTimeScale(0);
    time.BeginFrame(0.1);
    EXPECT_FLOAT_EQ(time.DeltaTime(), 0);
    EXPECT_FLOAT_EQ(time.UnscaledDeltaTime(), 0.1f);
    EXPECT_DOUBLE_EQ(time.GameTime(), 0.1);
    EXPECT_DOUBLE_EQ(time.UnscaledTime(), 0.2);
    EXPECT_EQ(time.FrameCount(), 2);
    time.SetTimeScale(-3);
    EXPECT_FLOAT_EQ(time.TimeScale(), 0);
}

TEST(Time, InsideAFixedStepDeltaIsTheStep) {
    Time time;
    time.BeginFrame(1.0 / 60);
    time.BeginFixedStep();
    EXPECT_FLOAT_EQ(time.DeltaTime(), 0.02f);
    // One step in, the game clock shows the fixed clock's 0.02 s, ahead of the frame's 1/60 s.
    EXPECT_DOUBLE_EQ(time.GameTime(), 0.02);
    time.EndFixedStep();
    EXPECT_FLOAT_EQ(time.DeltaTime(), 1.0f / 60);
}

TEST(Clock, FixedStepClockCarriesNoDrift) {
    FixedStepClock clock;
    for (int i = 0; i < 120; ++i) {
        clock.Tick();
    }
    EXPECT_EQ(clock.Now(), 2.0);
    // Brings the total to 10800 ticks, which at 60 per second is exactly 180 s.
    for (int i = 0; i < 60 * 60 * 3 - 120; ++i) {
        clock.Tick();
    }
    EXPECT_EQ(clock.Now(), 180.0);
}
