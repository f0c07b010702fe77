/*
 * Drives the runner with 1/60 s frames and checks that recycled entries behave like new ones. The
 * small coroutines report progress through int references, so those variables have to outlive the
 * routines.
 */
#include "engine/time/RoutineRunner.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

Routine CountAfterFrames(int frames, int& done) {
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame{};
    }
    ++done;
}

Routine Inner(int& steps) {
    ++steps;
    co_await NextFrame{};
    ++steps;
}

// Awaiting Inner suspends the whole chain; the last increment runs only after Inner has finished.
Routine Outer(int& steps) {
    co_await Inner(steps);
    ++steps;
}

void Frame(Time& time, RoutineRunner& runner) {
    // The frame count must rise first, because the runner passes over waits marked with the
    // current frame.
    time.BeginFrame(1.0 / 60);
    runner.RunFramePhase();
}

} // namespace

// Finished routines leave their entries and frames for the next ones; a reused entry must not
// carry its last routine's owner, wait or id into the new one.
TEST(RoutineRunner, ReusedEntriesStartCleanOverManyRounds) {
    Time time;
    RoutineRunner runner(time);
    int owners[3] = {};
    int done = 0;
    std::vector<RoutineId> seen;
    for (int round = 0; round < 50; ++round) {
        const RoutineId a = runner.Start(&owners[0], CountAfterFrames(1, done));
        const RoutineId b = runner.Start(&owners[1], CountAfterFrames(2, done));
        const RoutineId c = runner.Start(&owners[2], CountAfterFrames(5, done));
        for (RoutineId id : {a, b, c}) {
            ASSERT_TRUE(id);
            // Compares against the ids of earlier rounds as well, since a repeated id would let an
            // old handle stop a new routine.
            for (RoutineId old : seen) {
                ASSERT_FALSE(old == id) << "round " << round;
            }
            seen.push_back(id);
        }
        EXPECT_EQ(runner.Count(&owners[0]), 1);
        EXPECT_EQ(runner.Count(), 3);
        runner.StopAll(&owners[2]);
        EXPECT_FALSE(runner.IsRunning(c));
        EXPECT_EQ(runner.Count(&owners[2]), 0);
        Frame(time, runner);
        // One frame finishes a, while b still has its second wait ahead, so done grows by two per
        // round.
        EXPECT_FALSE(runner.IsRunning(a));
        EXPECT_TRUE(runner.IsRunning(b));
        Frame(time, runner);
        EXPECT_EQ(runner.Count(), 0);
    }
    EXPECT_EQ(done, 100); // the stopped third never counts
}

TEST(RoutineRunner, NestedRoutinesStillResumeTheirParentsWithReusedFrames) {
    Time time;
    RoutineRunner runner(time);
    int owner = 0;
    for (int round = 0; round < 20; ++round) {
        int steps = 0;
        const RoutineId id = runner.Start(&owner, Outer(steps));
        EXPECT_EQ(steps, 1);
        Frame(time, runner);
        // The single frame runs Inner's second increment and then Outer's own, taking steps from 1
        // to 3 without a further wait.
        EXPECT_EQ(steps, 3) << "round " << round;
        EXPECT_FALSE(runner.IsRunning(id));
    }
    // A routine that finishes in its first run leaves nothing behind.
    int done = 0;
    EXPECT_FALSE(runner.IsRunning(runner.Start(&owner, CountAfterFrames(0, done))));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(runner.Count(), 0);
}
