/*
 * Checks the debug log and haptics helpers against observable results: captured log lines, and a
 * list of the patterns played. The haptics fixture installs a headless platform, replaces its
 * haptics with a recorder and routes the player's setting to a flag the tests can flip. Platform
 * and routes are process-wide, so the fixture clears both after each test.
 */
#include "game/core/CoreRoutes.h"
#include "game/core/ZelDebug.h"
#include "game/core/ZelVibrate.h"

#include "engine/base/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SimulatedClocks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using namespace game;

TEST(ZelDebug, WritesOnlyWhenSwitchedOnAtBuildTime) {
    engine::LogCapture log;
    ZelDebug::Log("plain");
    ZelDebug::Log("tinted", engine::Color(1, 0, 0));
    ZelDebug::LogWarning("careful");
    ZelDebug::LogError("broken");
    // The test follows the build's own switch, so it holds in either configuration; a given build
    // checks just one of the branches.
    if constexpr (ZelDebug::Enabled) {
        // An assertion, because the lines below index into the list and a short one would be read
        // out of bounds.
        ASSERT_EQ(log.Lines().size(), 4u);
        EXPECT_EQ(log.Lines()[1].text, "<color=#FF0000>tinted</color>");
        EXPECT_EQ(log.Lines()[3].level, engine::LogLevel::Error);
    } else {
        EXPECT_TRUE(log.Lines().empty());
    }
}

namespace {

class RecordingHaptics final : public engine::Haptics {
public:
    // The platform takes ownership of the recorder, so it writes into a list the fixture keeps and
    // can read at any time.
    explicit RecordingHaptics(std::vector<engine::HapticKind>& played_) : played(played_) {}
    void Play(engine::HapticKind kind) override { played.push_back(kind); }

private:
    std::vector<engine::HapticKind>& played;
};

struct ZelVibrateFixture : testing::Test {
    engine::SimulatedTimeline timeline{engine::SystemTime{}};
    std::vector<engine::HapticKind> played;
    bool enabled = true;

    void SetUp() override {
        const auto dir = std::filesystem::temp_directory_path() / "lanefire_game_core_haptics";
        engine::Platform::Install(engine::Platform::CreateHeadless(dir, timeline));
        engine::Platform::Get().SetHaptics(std::make_unique<RecordingHaptics>(played));
        // The route captures the fixture, which is why it must be emptied before the fixture is
        // destroyed.
        CoreRoutes::Current().hapticsEnabled = [this] { return enabled; };
    }
    void TearDown() override {
        // Removes the platform while the timeline and the list it was given are still alive.
        engine::Platform::Install(nullptr);
        CoreRoutes::Current() = {};
    }
};

} // namespace

TEST_F(ZelVibrateFixture, PlaysThePatternWhileHapticsAreOn) {
    ZelVibrate::Haptic(engine::HapticKind::LightImpact);
    ZelVibrate::Haptic(engine::HapticKind::Failure);
    EXPECT_EQ(played, (std::vector{engine::HapticKind::LightImpact, engine::HapticKind::Failure}));
}

TEST_F(ZelVibrateFixture, DoesNothingWhileHapticsAreOff) {
    enabled = false;
    ZelVibrate::Haptic(engine::HapticKind::SoftImpact);
    EXPECT_TRUE(played.empty());
    enabled = true; // the setting is read at every call
    ZelVibrate::Haptic(engine::HapticKind::SoftImpact);
    EXPECT_EQ(played.size(), 1u);
}

TEST_F(ZelVibrateFixture, OnByDefaultAndSilentWithoutAPlatform) {
    // Emptying the set drops the fixture's route, so the answer now comes from the default and not
    // from the flag.
    CoreRoutes::Current() = {};
    EXPECT_TRUE(ZelVibrate::IsEnabled());
    ZelVibrate::Haptic(engine::HapticKind::Failure);
    EXPECT_EQ(played.size(), 1u);
    engine::Platform::Install(nullptr);
    ZelVibrate::Haptic(engine::HapticKind::Failure); // no platform: nothing, and no assert
    EXPECT_EQ(played.size(), 1u);
}
