#include "engine/object/World.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class Host : public Component {};

constexpr double frame = 1.0 / 60;

Routine CountFrames(int& counter) {
    for (;;) {
        ++counter;
        co_await NextFrame{};
    }
}

Routine WaitThenSet(float seconds, bool& done) {
    co_await WaitForSeconds(seconds);
    done = true;
}

Routine WaitRealThenSet(float seconds, bool& done) {
    co_await WaitForSecondsRealtime(seconds);
    done = true;
}

Routine Inner(std::vector<int>& log) {
    log.push_back(2);
    co_await WaitForSeconds(0.1f);
    log.push_back(3);
}

Routine Outer(std::vector<int>& log) {
    log.push_back(1);
    co_await Inner(log);
    log.push_back(4);
}

Routine Quick(std::vector<int>& log, int mark) {
    log.push_back(mark);
    co_return;
}

// Three levels: an inner routine that finishes at once, then one that waits, inside one that waits.
Routine Deep(std::vector<int>& log) {
    co_await Quick(log, 1);
    co_await Quick(log, 2);
    co_await Outer(log);
    co_await Quick(log, 5);
    co_await NextFrame{};
    log.push_back(6);
}

} // namespace

TEST(Routines, RunAtOnceToFirstWaitThenOncePerFrame) {
    World world;
    auto& host = world.CreateObject("H").AddComponent<Host>();
    int counter = 0;
    host.StartRoutine(CountFrames(counter));
    EXPECT_EQ(counter, 1);
    world.Step(frame);
    world.Step(frame);
    EXPECT_EQ(counter, 3);
}

TEST(Routines, StopOnDeactivationAndStayStoppedAfterReactivation) {
    World world;
    GameObject& go = world.CreateObject("H");
    auto& host = go.AddComponent<Host>();
    int counter = 0;
    const RoutineId id = host.StartRoutine(CountFrames(counter));
    world.Step(frame);
    go.SetActive(false);
    EXPECT_FALSE(world.Routines().IsRunning(id));
    go.SetActive(true);
    world.Step(frame);
    world.Step(frame);
    EXPECT_EQ(counter, 2);
    EXPECT_EQ(world.Routines().Count(&host), 0);
}

TEST(Routines, StopOnDestroyAndExplicitly) {
    World world;
    GameObject& go = world.CreateObject("H");
    auto& host = go.AddComponent<Host>();
    int a = 0, b = 0;
    const RoutineId first = host.StartRoutine(CountFrames(a));
    host.StartRoutine(CountFrames(b));
    host.StopRoutine(first);
    world.Step(frame);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    world.Destroy(go);
    world.Step(frame); // b runs this frame, then the object goes at the end of it
    world.Step(frame);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(world.Routines().Count(), 0);
}

TEST(Routines, ZeroSecondWaitStillWaitsOneFrame) {
    World world;
    auto& host = world.CreateObject("H").AddComponent<Host>();
    bool done = false;
    host.StartRoutine(WaitThenSet(0, done));
    EXPECT_FALSE(done);
    world.Step(frame);
    EXPECT_TRUE(done);
}

TEST(Routines, GameTimeWaitsFreezeAtTimeScaleZeroButRealTimeWaitsDoNot) {
    World world;
    auto& host = world.CreateObject("H").AddComponent<Host>();
    bool game = false, real = false, invoked = false;
    host.StartRoutine(WaitThenSet(0.5f, game));
    host.StartRoutine(WaitRealThenSet(0.5f, real));
    host.Invoke("Later", 0.5f, [&] { invoked = true; });
    world.GetTime().SetTimeScale(0);
    for (int i = 0; i < 60; ++i) {
        world.Step(frame);
    }
    EXPECT_FALSE(game);
    EXPECT_FALSE(invoked);
    EXPECT_TRUE(real);
    world.GetTime().SetTimeScale(1);
    for (int i = 0; i < 30; ++i) {
        world.Step(frame);
    }
    EXPECT_TRUE(game);
    EXPECT_TRUE(invoked);
}

TEST(Routines, HalfSecondIsThirtyFramesAtSixtyHertz) {
    World world;
    auto& host = world.CreateObject("H").AddComponent<Host>();
    bool done = false;
    host.StartRoutine(WaitThenSet(0.5f, done));
    for (int i = 0; i < 29; ++i) {
        world.Step(frame);
    }
    EXPECT_FALSE(done);
    world.Step(frame);
    EXPECT_TRUE(done);
}

TEST(Routines, AwaitingARoutineNestsIt) {
    World world;
    auto& host = world.CreateObject("H").AddComponent<Host>();
    std::vector<int> log;
    host.StartRoutine(Outer(log));
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    for (int i = 0; i < 6; ++i) {
        world.Step(frame);
    }
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4}));
}

TEST(Routines, NestedRoutinesThatFinishAtOnceAndLaterResumeTheirParentsInOrder) {
    World world;
    auto& host = world.CreateObject("H").AddComponent<Host>();
    std::vector<int> log;
    host.StartRoutine(Deep(log));
    // The two quick ones and Outer's first step ran at once; Inner waits 0.1 s.
    EXPECT_EQ(log, (std::vector<int>{1, 2, 1, 2}));
    int steps = 0;
    while (log.size() == 4 && steps < 60) {
        world.Step(frame);
        ++steps;
    }
    EXPECT_EQ(steps, 6); // 0.1 s at 60 Hz
    // In that step Inner ended, which resumed Outer, which ended and resumed Deep up to its wait.
    EXPECT_EQ(log, (std::vector<int>{1, 2, 1, 2, 3, 4, 5}));
    world.Step(frame);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 1, 2, 3, 4, 5, 6}));
}

TEST(Routines, InactiveObjectRefusesToStartOne) {
    World world;
    GameObject& go = world.CreateObject("H");
    auto& host = go.AddComponent<Host>();
    go.SetActive(false);
    int counter = 0;
    EXPECT_FALSE(host.StartRoutine(CountFrames(counter)));
    EXPECT_EQ(counter, 0);
}

TEST(Invokes, RepeatAtRateAndCancelByName) {
    World world;
    auto& host = world.CreateObject("H").AddComponent<Host>();
    int ticks = 0;
    host.InvokeRepeating("Tick", 0.1f, 0.1f, [&] { ++ticks; });
    EXPECT_TRUE(host.IsInvoking("Tick"));
    for (int i = 0; i < 30; ++i) { // half a second
        world.Step(frame);
    }
    EXPECT_EQ(ticks, 5);
    host.CancelInvoke("Tick");
    EXPECT_FALSE(host.IsInvoking());
    world.Step(0.2);
    EXPECT_EQ(ticks, 5);
}

namespace {
Routine SwitchOwnerOff(GameObject& go, int& after) {
    go.SetActive(false);
    ++after; // runs on to the next suspension, then the routine is gone
    co_await NextFrame{};
    ++after;
}
} // namespace

TEST(Routines, DeactivatingItsOwnObjectEndsTheRoutineAtItsNextWait) {
    World world;
    GameObject& go = world.CreateObject("H");
    auto& host = go.AddComponent<Host>();
    int after = 0;
    host.StartRoutine(SwitchOwnerOff(go, after));
    EXPECT_EQ(after, 1);
    EXPECT_EQ(world.Routines().Count(), 0);
    go.SetActive(true);
    world.Step(frame);
    EXPECT_EQ(after, 1);
}
