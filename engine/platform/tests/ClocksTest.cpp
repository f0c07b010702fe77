/*
 * Checks the persistent unbiased clock, the simulated timeline and the local UTC offset. The
 * persistent clock reads a fake machine whose wall time, elapsed time and boot id are plain
 * fields, so shifts, reboots and crashes are acted out without waiting. One clock object stands
 * for one run of the game: it picks up the anchor in the shared store when built and stores its
 * last reading when destroyed. The time zone test changes the process environment and restores it
 * after each case.
 */
#include "engine/platform/PersistentUnbiasedClock.h"
#include "engine/platform/SimulatedClocks.h"
#include "engine/platform/SystemDeviceClock.h"

#include "TempDir.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>

using namespace std::chrono_literals;
using engine::LogCapture;
using engine::PersistentUnbiasedClock;
using engine::PreferenceStore;
using engine::SystemTime;
using engine::testing::TempDir;

namespace {

// A machine whose device clock, elapsed-time clock and boot id the test sets.
struct FakeMachine {
    SystemTime wall = SystemTime(std::chrono::seconds(1'700'000'000));
    std::chrono::nanoseconds elapsed = 5000s;
    std::string bootId = "boot-1";

    // Real time passing moves both sources together, whereas a player's change of the device clock
    // is written to wall alone.
    void Pass(std::chrono::nanoseconds d) {
        wall += std::chrono::duration_cast<SystemTime::duration>(d);
        elapsed += d;
    }
    // Leaves wall as it is, so a test sets the device time after the reboot separately. The
    // elapsed source starts over from the new uptime, which makes it useless for comparing with
    // readings from another boot.
    void Reboot(std::string id, std::chrono::nanoseconds uptime) {
        bootId = std::move(id);
        elapsed = uptime;
    }
    // The lambdas capture this and read the fields at each call, so a running clock sees later
    // changes. The machine must therefore outlive the clock and stay at the same address.
    PersistentUnbiasedClock::Sources Sources() {
        return {[this] { return wall; }, [this] { return elapsed; }, [this] { return bootId; }};
    }
};

// The order of the members matters: store is built from root, and start copies the wall time of
// the machine declared before it.
class UnbiasedClockTest : public ::testing::Test {
protected:
    TempDir root;
    PreferenceStore store{root.Path()};
    FakeMachine machine;
    SystemTime start = machine.wall;

    std::unique_ptr<PersistentUnbiasedClock> Run() {
        return std::make_unique<PersistentUnbiasedClock>(store, machine.Sources());
    }
};

TEST_F(UnbiasedClockTest, FirstRunStartsAtDeviceTimeAndIgnoresDeviceShifts) {
    auto clock = Run();
    EXPECT_EQ(clock->Now(), start);
    machine.Pass(10s);
    EXPECT_EQ(clock->Now(), start + 10s);
    machine.wall -= 3h; // the player sets the device clock back
    EXPECT_EQ(clock->Now(), start + 10s);
    // The jump forward must be as invisible as the one back: 10 s and 5 s of real time give start
    // + 15 s, whatever the 48 hours did to the wall.
    machine.wall += 48h;
    machine.Pass(5s);
    EXPECT_EQ(clock->Now(), start + 15s);
    EXPECT_TRUE(store.HasKey(PersistentUnbiasedClock::anchorKey));
}

TEST_F(UnbiasedClockTest, NextRunOnTheSameBootContinuesWithRealElapsedTime) {
    for (auto shift : {-48h, 0h, 48h}) {
        SCOPED_TRACE(shift.count());
        // Without the old anchor each round is a first run again, and start has to be read anew
        // because earlier rounds moved the wall time.
        store.DeleteKey(PersistentUnbiasedClock::anchorKey);
        start = machine.wall;
        // Builds a run and ends it at once, which leaves an anchor taken at start.
        Run().reset();
        machine.Pass(100s);
        machine.wall += shift; // moved while the game was closed
        machine.Pass(50s);
        // The boot id has not changed, so the elapsed source is still comparable: 100 s + 50 s =
        // 150 s for each of the three shifts.
        EXPECT_EQ(Run()->Now(), start + 150s);
    }
}

TEST_F(UnbiasedClockTest, AfterARebootTheDeviceClockIsTrustedButNeverGoesBack) {
    struct Case {
        const char* name;
        std::chrono::seconds deviceAfterReboot; // from the start of the first run
        std::chrono::seconds expected;
    };
    // The expected value is the later of the device time and the last stored reading: 3600 s beats
    // 100 s in the first case, and 100 s beats minus one day in the second.
    const Case cases[] = {
        {"device ahead of the last reading", 3600s, 3600s},
        {"device set back before the last reading", -86400s, 100s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store.DeleteKey(PersistentUnbiasedClock::anchorKey);
        // Assigns into the same object, which brings back "boot-1" and the first wall time for the
        // next case.
        machine = FakeMachine{};
        start = machine.wall;
        auto first = Run();
        machine.Pass(100s);
        first.reset(); // stores its last reading, start + 100 s
        machine.Reboot("boot-2", 3s);
        machine.wall = start + c.deviceAfterReboot;
        EXPECT_EQ(Run()->Now(), start + c.expected);
    }
}

TEST_F(UnbiasedClockTest, AfterACrashTheLastCheckpointIsTheFloor) {
    auto crashed = Run();
    machine.Pass(60s);
    crashed->Checkpoint(); // the application went to the background
    // These 40 s were never stored, so after the reboot the floor is start + 60 s and not start +
    // 100 s.
    machine.Pass(40s);
    // The first run dies here without storing again; the machine reboots with its clock set back.
    machine.Reboot("boot-2", 1s);
    machine.wall = start - 24h;
    // `crashed` is still alive: what the next run reads is only what was stored before the crash.
    EXPECT_EQ(Run()->Now(), start + 60s);
}

// The source goes 20 s forward, 15 s back and 30 s forward. The middle reading would be start + 5
// s and is held at start + 20 s; the last is 20 - 15 + 30 = 35 s, so the holding itself adds no
// time.
TEST_F(UnbiasedClockTest, NeverGoesBackwardsEvenWhenTheElapsedSourceDoes) {
    auto clock = Run();
    machine.elapsed += 20s;
    auto before = clock->Now();
    machine.elapsed -= 15s;
    EXPECT_EQ(clock->Now(), before);
    machine.elapsed += 30s;
    EXPECT_EQ(clock->Now(), start + 35s);
}

TEST_F(UnbiasedClockTest, DamagedAnchorIsReportedAndTheDeviceClockUsed) {
    // The cases are text that is not JSON, JSON of the wrong shape, wrong types, and numbers out
    // of range: the largest signed 64-bit value, a negative elapsed time and the largest unsigned
    // 64-bit value.
    const char* anchors[] = {"not json", "[1, 2]",
                             R"({"bootId": "boot-1", "unbiasedNs": "soon", "elapsedNs": 1,
                             "deviceNs": 1})",
                             R"({"bootId": 7, "unbiasedNs": 1, "deviceNs": 1})",
                             // Right types, absurd values: adding the time passed would overflow.
                             R"({"bootId": "boot-1", "unbiasedNs": 9223372036854775807, "elapsedNs": 1,
                             "deviceNs": 1})",
                             R"({"bootId": "boot-1", "unbiasedNs": 1, "elapsedNs": -5, "deviceNs": 1})",
                             R"({"bootId": "boot-2", "unbiasedNs": 18446744073709551615, "elapsedNs": 1,
                             "deviceNs": 1})"};
    for (const char* anchor : anchors) {
        SCOPED_TRACE(anchor);
        store.SetString(PersistentUnbiasedClock::anchorKey, anchor);
        // A fresh capture for each anchor means that every one must cause its own warning.
        LogCapture log;
        EXPECT_EQ(Run()->Now(), machine.wall);
        EXPECT_TRUE(log.Contains("UnbiasedClockAnchor")) << "the warning names the file";
    }
}

TEST(SimulatedTimeline, AdvanceMovesBothClocksShiftOnlyTheDevice) {
    SystemTime start = std::chrono::system_clock::now();
    engine::SimulatedTimeline timeline(start);
    engine::SimulatedDeviceClock device(timeline);
    engine::SimulatedUnbiasedClock unbiased(timeline);
    EXPECT_EQ(device.Now(), start);
    EXPECT_EQ(unbiased.Now(), start);

    EXPECT_TRUE(timeline.Advance(1.5));
    EXPECT_EQ(device.Now(), start + 1500ms);
    EXPECT_EQ(unbiased.Now(), start + 1500ms);

    EXPECT_TRUE(timeline.ShiftDevice(-86400));
    EXPECT_EQ(device.Now(), start + 1500ms - 24h);
    EXPECT_EQ(unbiased.Now(), start + 1500ms);

    // The shift stays in force while time goes on, so the device is now 24 h - 1 h = 23 h behind.
    EXPECT_TRUE(timeline.Advance(3600));
    EXPECT_EQ(device.Now(), start + 1500ms - 23h);
    EXPECT_EQ(unbiased.Now(), start + 1500ms + 1h);

    LogCapture log;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double bad : {-1.0, nan, inf}) {
        EXPECT_FALSE(timeline.Advance(bad)) << bad;
    }
    // 1e12 is finite but beyond the limit of a century, about 3.15e9 s. The 3 refused advances and
    // 3 refused shifts make the 6 log lines expected below.
    for (double bad : {nan, -inf, 1e12}) {
        EXPECT_FALSE(timeline.ShiftDevice(bad)) << bad;
    }
    EXPECT_EQ(unbiased.Now(), start + 1500ms + 1h) << "refused steps move nothing";
    EXPECT_EQ(device.Now(), start + 1500ms - 23h);
    EXPECT_EQ(log.Lines().size(), 6u);
}

// A restart of a headless run goes on from where the last one stopped, never back to an earlier now.
TEST(SimulatedTimeline, ResumesWhereTheLastRunStopped) {
    TempDir root;
    PreferenceStore store{root.Path()};
    const SystemTime now = std::chrono::system_clock::now();
    // The store keeps whole milliseconds, so a finer start would not compare equal after the round
    // trip.
    const SystemTime nowMs = std::chrono::time_point_cast<std::chrono::milliseconds>(now);
    EXPECT_EQ(engine::SimulatedTimeline::ResumePoint(store, now), now) << "nothing stored yet";

    engine::SimulatedTimeline first(nowMs);
    first.Advance(7200);
    ASSERT_TRUE(first.SaveStopPoint(store));
    EXPECT_EQ(engine::SimulatedTimeline::ResumePoint(store, now), nowMs + 2h);
    EXPECT_EQ(engine::SimulatedTimeline::ResumePoint(store, now + 3h), now + 3h) << "real time ran further";

    LogCapture log;
    // Empty text, no number, trailing text and a number too large for 64 bits must each fall back
    // to now.
    for (const char* bad : {"", "soon", "12x", "99999999999999999999"}) {
        store.SetString(engine::SimulatedTimeline::StopPointKey, bad);
        EXPECT_EQ(engine::SimulatedTimeline::ResumePoint(store, now), now) << "'" << bad << "'";
    }
    EXPECT_TRUE(log.Contains("HeadlessClock") || log.Contains("stop point"));
}

TEST(SimulatedTimeline, SixtyFramesMakeOneSecond) {
    SystemTime start{};
    engine::SimulatedTimeline timeline(start);
    // Ten minutes of frames. With nanosecond ticks each step is rounded up by a third of a
    // nanosecond, so 36000 steps gain about 12 microseconds, well inside the 1 ms allowed.
    for (int i = 0; i < 60 * 600; ++i) {
        timeline.Advance(1.0 / 60);
    }
    EXPECT_LT(std::chrono::abs(timeline.UnbiasedNow() - (start + 600s)), 1ms);
}

// Sets TZ for one test and puts the old value back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            // Copied at once, because the setenv below may invalidate the pointer that getenv
            // returned.
            previous = old;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        if (previous) {
            ::setenv("TZ", previous->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    // Empty when TZ was not set at all, which is different from TZ set to an empty string.
    std::optional<std::string> previous;
};

TEST(LocalUtcOffset, FollowsTheZoneAndItsSummerTime) {
    const SystemTime winter = SystemTime(std::chrono::seconds(1'704'067'200)); // 2024-01-01 00:00 UTC
    const SystemTime summer = SystemTime(std::chrono::seconds(1'719'792'000)); // 2024-07-01 00:00 UTC
    struct Case {
        const char* zone;
        int winter;
        int summer;
    };
    // POSIX zone strings count hours west of Greenwich, so "EAST-2" is two hours ahead of UTC, or
    // 7200 s. The CET rule has summer time from the last Sunday of March to the last Sunday of
    // October, so only that zone differs between the two dates.
    const Case cases[] = {{"UTC0", 0, 0},
                          {"EAST-2", 7200, 7200},
                          {"WEST+5", -18000, -18000},
                          {"CET-1CEST,M3.5.0,M10.5.0/3", 3600, 7200},
                          {"IST-5:30", 19800, 19800}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        ScopedTimeZone zone(c.zone);
        EXPECT_EQ(engine::LocalUtcOffsetSeconds(winter), c.winter);
        EXPECT_EQ(engine::LocalUtcOffsetSeconds(summer), c.summer);
        engine::SimulatedTimeline timeline(summer);
        EXPECT_EQ(engine::SimulatedDeviceClock(timeline).UtcOffsetSeconds(summer), c.summer);
        EXPECT_EQ(engine::SystemDeviceClock().UtcOffsetSeconds(winter), c.winter);
    }
}

} // namespace
