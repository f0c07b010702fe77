/*
 * Checks the starting values of the game context, its delayed callbacks and the cache of waits.
 * The callback tests share a fixture that owns a world and steps it by hand in frames of 1/60 s,
 * so game time moves exactly as far as a test asks. The key tests run a table through both
 * Yielders::Key and Yielders::Get. Context and the wait cache are process-wide, so what one test
 * writes there is still present for the next.
 */
#include "game/core/Context.h"
#include "game/core/Yielders.h"

#include "engine/base/Log.h"
#include "engine/object/World.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace game;

namespace {

constexpr double frame = 1.0 / 60;

class Host : public engine::Component {};

struct DelayedCallFixture : testing::Test {
    engine::World world;
    // Members are initialised in order of declaration: the owner needs the world, and the host
    // needs the owner.
    engine::GameObject& owner = world.CreateObject("Owner");
    Host& host = owner.AddComponent<Host>();
    int calls = 0;

    void Start(float delay) {
        Context::IECallback(host, delay, [this] { ++calls; });
    }
    void RunFor(double seconds) {
        // Adding 1/60 repeatedly drifts a little, and a sum just under the target would run one
        // frame too many. The margin stops that: 0.1 s is 6 steps.
        for (double t = 0; t < seconds - 1e-9; t += frame) {
            world.Step(frame);
        }
    }
};

} // namespace

// Must not be preceded by a test that writes the context: it checks the process-start values.
TEST(Context, StartsWithItsDefaults) {
    EXPECT_FALSE(Context::isPlaying);
    EXPECT_EQ(Context::modePlay, MODE_PLAY::FREE_PLAY);
    EXPECT_EQ(Context::selectedSong, Vexa_Song::Tutorial);
    EXPECT_EQ(Context::selectedWeek, Vexa_Week::Week0);
    EXPECT_EQ(Context::selectedDiff, Difficult::EASY);
    EXPECT_FALSE(Context::IsHot);
    EXPECT_TRUE(Context::FistTimeInFree);
    EXPECT_EQ(Context::WillShowDateUnlock, Vexa_Character::BF);
}

TEST_F(DelayedCallFixture, ZeroDelayCallsBackOnTheNextFrameNotInsideTheCall) {
    Start(0);
    EXPECT_EQ(calls, 0);
    world.Step(frame);
    EXPECT_EQ(calls, 1);
    RunFor(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(DelayedCallFixture, CallsBackOnceAfterTheDelayOfGameTime) {
    Start(0.5f);
    // 0.45 s is 27 frames, short of the delay; the 6 frames that follow bring the total to 33, or
    // 0.55 s, just past it.
    RunFor(0.45);
    EXPECT_EQ(calls, 0);
    RunFor(0.1);
    EXPECT_EQ(calls, 1);
    RunFor(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(DelayedCallFixture, WaitStandsStillWhileTimeScaleIsZero) {
    Start(0.1f);
    world.GetTime().SetTimeScale(0);
    RunFor(1);
    EXPECT_EQ(calls, 0);
    world.GetTime().SetTimeScale(1);
    RunFor(0.2);
    EXPECT_EQ(calls, 1);
}

TEST_F(DelayedCallFixture, DeactivatedOwnerNeverCallsBackEvenWhenReactivated) {
    Start(0.1f);
    // One frame runs first, so the owner is switched off with the wait already under way and most
    // of its 0.1 s still to go.
    world.Step(frame);
    owner.SetActive(false);
    RunFor(0.3);
    owner.SetActive(true);
    RunFor(0.3);
    EXPECT_EQ(calls, 0);
}

TEST_F(DelayedCallFixture, DestroyedOwnerNeverCallsBack) {
    Start(0.1f);
    world.Destroy(owner);
    RunFor(0.3);
    EXPECT_EQ(calls, 0);
}

TEST_F(DelayedCallFixture, InactiveOwnerRefusesTheCall) {
    owner.SetActive(false);
    engine::LogCapture log;
    const engine::RoutineId id = Context::IECallback(host, 0, [this] { ++calls; });
    // A refused start shows as an id that converts to false; the steps after reactivation prove
    // that the call was not merely postponed.
    EXPECT_FALSE(id);
    owner.SetActive(true);
    RunFor(0.2);
    EXPECT_EQ(calls, 0);
}

struct KeyCase {
    float seconds;
    float key;
    friend std::ostream& operator<<(std::ostream& out, const KeyCase& c) {
        return out << c.seconds << " s -> " << c.key;
    }
};

class YieldersKey : public testing::TestWithParam<KeyCase> {};

TEST_P(YieldersKey, RoundsToHundredthsHalfToEven) {
    // Exact float comparison is sound here: the key is the double nearest the two-decimal value,
    // narrowed to float, which gives the same float as the literal.
    EXPECT_EQ(Yielders::Key(GetParam().seconds), GetParam().key);
    EXPECT_EQ(Yielders::Get(GetParam().seconds).Seconds(), GetParam().key);
}

// 0.125 and 0.375 are exact in binary, so they reach the tie rule as 12.5 and 37.5 and go to the
// even neighbours 12 and 38. A decimal such as 0.145 is not exact and would not test a tie
// reliably.
INSTANTIATE_TEST_SUITE_P(Table, YieldersKey,
                         testing::Values(KeyCase{0.499f, 0.5f}, KeyCase{0.5f, 0.5f}, KeyCase{0.494f, 0.49f},
                                         KeyCase{0.123f, 0.12f},
                                         KeyCase{0.125f, 0.12f}, // exact half: to even
                                         KeyCase{0.375f, 0.38f}, KeyCase{2.0f, 2.0f}, KeyCase{0.004f, 0.0f},
                                         KeyCase{0.0f, 0.0f}, KeyCase{-0.25f, -0.25f}));

TEST(Yielders, SameKeySharesOneWaitObject) {
    const engine::WaitForSeconds& half = Yielders::Get(0.5f);
    EXPECT_EQ(&Yielders::Get(0.499f), &half);
    EXPECT_NE(&Yielders::Get(0.494f), &half);
    EXPECT_EQ(&Yielders::Get(0.123f), &Yielders::Get(0.12f));
}

TEST(Yielders, WaitsStayWhereTheyAreAsTheCacheGrows) {
    const engine::WaitForSeconds& first = Yielders::Get(7.77f);
    // The cache may already hold waits from other tests, so growth is measured from here rather
    // than from zero.
    const std::size_t before = Yielders::Count();
    for (int i = 0; i < 2000; ++i) {
        // Asks for 100.00 to 119.99 in steps of a hundredth, enough new keys to make the hash
        // table rehash while the first reference is held.
        Yielders::Get(100.0f + static_cast<float>(i) / 100.0f);
    }
    EXPECT_GT(Yielders::Count(), before + 1000);
    EXPECT_EQ(&Yielders::Get(7.77f), &first);
    EXPECT_EQ(first.Seconds(), 7.77f);
}
