/*
 * Checks the pause hook, the rumble patterns, the headless and desktop service bundles and the
 * choice of the data folder. A bundle is put into one global slot with Install and reached through
 * Get, and installing null empties the slot again, so the bundle tests share that state and must
 * clean it up. The headless bundle runs on a timeline that the test moves by hand; the desktop one
 * follows the real clock.
 */
#include "engine/platform/Platform.h"

#include "TempDir.h"
#include "engine/base/Log.h"
#include "engine/platform/NullHaptics.h"
#include "engine/platform/PersistentUnbiasedClock.h"
#include "engine/platform/RumbleHaptics.h"
#include "engine/platform/SimulatedClocks.h"

#include <gtest/gtest.h>

#include <thread>

using namespace std::chrono_literals;
using engine::HapticKind;
using engine::LogCapture;
using engine::PauseHook;
using engine::Platform;
using engine::RumbleHaptics;
using engine::testing::TempDir;

namespace {

TEST(PauseHook, PassesOnChangesOnlyAndSurvivesListenersChangingTheList) {
    PauseHook hook;
    std::vector<std::string> log;
    int late = 0;
    // Captured by reference, so the first listener sees the id that is assigned after it was
    // added.
    int second = 0;
    hook.Add([&](bool paused) {
        log.push_back(paused ? "a:paused" : "a:resumed");
        hook.Remove(second); // removed before its turn
        late = hook.Add([&](bool p) { log.push_back(p ? "late:paused" : "late:resumed"); }); // next change
    });
    second = hook.Add([&](bool) { log.push_back("second"); });

    hook.Notify(false); // already running: not passed on
    EXPECT_TRUE(log.empty());
    // The first listener removes the second before its turn and adds a new one, which must wait
    // for the next change. The repeated Notify(true) changes nothing, so one log entry is
    // expected.
    hook.Notify(true);
    hook.Notify(true);
    EXPECT_TRUE(hook.IsPaused());
    EXPECT_EQ(log, (std::vector<std::string>{"a:paused"}));
    // The listener added during the pause hears this change. The first listener adds another one
    // now, which again stays silent, so "late:resumed" appears once.
    hook.Notify(false);
    EXPECT_EQ(log, (std::vector<std::string>{"a:paused", "a:resumed", "late:resumed"}));
    EXPECT_FALSE(hook.IsPaused());
    hook.Remove(12345); // unknown ids are ignored
}

TEST(RumbleHaptics, EveryKindPlaysItsOwnShortRumble) {
    const HapticKind kinds[] = {HapticKind::Selection,   HapticKind::Success,     HapticKind::Warning,
                                HapticKind::Failure,     HapticKind::LightImpact, HapticKind::MediumImpact,
                                HapticKind::HeavyImpact, HapticKind::RigidImpact, HapticKind::SoftImpact};
    std::vector<RumbleHaptics::Pulse> played;
    RumbleHaptics haptics([&](float low, float high, int ms) { played.push_back({low, high, ms}); });
    for (HapticKind kind : kinds) {
        haptics.Play(kind);
    }
    // Must stop the test on failure, because the loop below uses the same index for both lists.
    ASSERT_EQ(played.size(), std::size(kinds));
    for (size_t i = 0; i < played.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& pulse = played[i];
        EXPECT_EQ(pulse, RumbleHaptics::PatternFor(kinds[i]));
        EXPECT_TRUE(pulse.low >= 0 && pulse.low <= 1 && pulse.high >= 0 && pulse.high <= 1);
        // At least one of the two strengths must be above zero, or the kind could not be felt.
        EXPECT_GT(pulse.low + pulse.high, 0);
        EXPECT_TRUE(pulse.ms > 0 && pulse.ms <= 100);
        // Compares each pulse with those before it, so every pair is checked once: 36 pairs for
        // the 9 kinds.
        for (size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(played[j] == pulse) << "kinds " << j << " and " << i << " feel the same";
        }
    }
}

class PlatformTest : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the bundle is released while root still
    // exists.
    void TearDown() override { Platform::Install(nullptr); }
    TempDir root;
};

TEST_F(PlatformTest, HeadlessBundleRunsOnTheTimelineAndLaunchesNothing) {
    EXPECT_FALSE(Platform::IsInstalled());
    auto start = std::chrono::system_clock::now();
    engine::SimulatedTimeline timeline(start);
    Platform::Install(Platform::CreateHeadless(root.Path(), timeline));
    ASSERT_TRUE(Platform::IsInstalled());
    auto& platform = Platform::Get();

    timeline.Advance(90);
    // The shift reaches the device clock alone: 90 s less one hour there, plain 90 s on the
    // unbiased clock.
    timeline.ShiftDevice(-3600);
    EXPECT_EQ(platform.Unbiased().Now(), start + 90s);
    EXPECT_EQ(platform.Device().Now(), start + 90s - 1h);

    ASSERT_TRUE(platform.Prefs().SetString("GameData", "{}"));
    EXPECT_EQ(engine::testing::ReadFile(root.Path() / "prefs" / "GameData"), "{}");

    LogCapture log;
    // A web address counts as opened and shows up in the log, whereas the file address below must
    // be refused.
    EXPECT_TRUE(platform.Url().Open("https://example.com/page"));
    EXPECT_TRUE(log.Contains("https://example.com/page"));
    EXPECT_FALSE(platform.Url().Open("file:///etc/passwd"));

    // Forcing the answer makes the check independent of the network of the machine that runs the
    // test.
    platform.Network().Force(false);
    EXPECT_FALSE(platform.Network().IsReachable());
    platform.Haptic().Play(HapticKind::HeavyImpact); // null haptics: nothing to observe, nothing breaks

    Platform::Install(nullptr);
    EXPECT_FALSE(Platform::IsInstalled());
}

TEST_F(PlatformTest, SettersSwapOneService) {
    engine::SimulatedTimeline timeline(std::chrono::system_clock::now());
    Platform::Install(Platform::CreateHeadless(root.Path(), timeline));
    // The replaced service writes to this counter, which shows that Play reaches the new object
    // and not the one from the bundle.
    int rumbles = 0;
    Platform::Get().SetHaptics(std::make_unique<RumbleHaptics>([&](float, float, int) { ++rumbles; }));
    Platform::Get().Haptic().Play(HapticKind::Success);
    EXPECT_EQ(rumbles, 1);

    auto other = root.Path() / "other";
    Platform::Get().SetPrefs(std::make_unique<engine::PreferenceStore>(other));
    EXPECT_EQ(Platform::Get().Prefs().Directory(), other / "prefs");
}

TEST_F(PlatformTest, DesktopBundleStoresTheClockAnchorAndCheckpointsOnPause) {
    Platform::Install(Platform::CreateDesktop(root.Path()));
    auto& platform = Platform::Get();
    auto now = std::chrono::system_clock::now();
    // The two clocks are read at slightly different moments, so the test allows a gap instead of
    // asking for equality.
    EXPECT_LT(std::chrono::abs(platform.Unbiased().Now() - now), 5s)
        << "a first run starts at the device time";

    auto key = engine::PersistentUnbiasedClock::anchorKey;
    auto before = platform.Prefs().GetString(key);
    // The anchor has to be in the store already, before any pause, so that even a run which dies
    // early leaves one.
    ASSERT_TRUE(before.has_value());
    // Lets real time move on, so that the reading stored on pause differs from the first one.
    std::this_thread::sleep_for(2ms);
    platform.Pause().Notify(true);
    EXPECT_NE(platform.Prefs().GetString(key), before) << "going to the background stores a new reading";
}

TEST_F(PlatformTest, GetWithoutAnInstalledBundleAsserts) {
    // The statement runs in a child process, so its abort does not end the test program. The text
    // is matched against what the child wrote to the error stream.
    EXPECT_DEATH(Platform::Get(), "Platform::Install");
}

// Sets or clears environment variables for one test and restores them.
class ScopedEnv {
public:
    // A null value clears the variable. The old value is copied before the change, since setenv
    // may invalidate the pointer.
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() {
        // Goes backwards so that a name set twice ends with its oldest value: the first entry
        // saved is the last one restored.
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
            it->second ? ::setenv(it->first.c_str(), it->second->c_str(), 1) : ::unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST(DefaultDataDir, FollowsXdgThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // The XDG rules ask for an absolute path, so a relative value is passed over just like an
    // empty or missing one, and the folder under HOME is used.
    const Case cases[] = {{"/xdg/data", "/home/p", "/xdg/data/lanefire"},
                          {"relative/data", "/home/p", "/home/p/.local/share/lanefire"},
                          {"", "/home/p", "/home/p/.local/share/lanefire"},
                          {nullptr, "/home/p", "/home/p/.local/share/lanefire"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // Created inside the loop, so the environment is restored before the next case saves it.
        ScopedEnv env;
        env.Set("XDG_DATA_HOME", c.xdg);
        env.Set("HOME", c.home);
        EXPECT_EQ(engine::DefaultDataDir(), std::filesystem::path(c.expected));
    }
}

} // namespace
