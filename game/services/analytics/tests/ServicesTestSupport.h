#pragma once

// Shared by the analytics and cloud tests: a data folder with a headless platform, one "run" of
// the game (a world holding the catalogue and the progression manager), and an analytics service
// that records what it is given.

#include "game/content/ConfigManager.h"
#include "game/progress/GameManager.h"
#include "game/progress/ProgressHooks.h"
#include "game/services/analytics/AnalyticsService.h"

#include "engine/object/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SimulatedClocks.h"
#include "engine/platform/tests/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace game::testing {
// Named apart from the progress tests' TestPlatform and GameRun (a different pair), which the
// service tests are linked beside: `testing::GameRun` still finds these.
inline namespace services {

using namespace std::chrono_literals;

/// A fresh data folder with a headless platform over a simulated time line; removed afterwards.
class TestPlatform {
public:
    TestPlatform() : timeline(std::chrono::sys_days{std::chrono::year{2026} / 6 / 15} + 12h) {
        engine::Platform::Install(engine::Platform::CreateHeadless(dir.Path(), timeline));
        ProgressHooks::Current() = {};
    }
    ~TestPlatform() {
        ProgressHooks::Current() = {};
        engine::Platform::Install(nullptr);
    }
    TestPlatform(const TestPlatform&) = delete;
    TestPlatform& operator=(const TestPlatform&) = delete;

    engine::testing::TempDir dir;
    engine::SimulatedTimeline timeline;
};

/// One run of the game: a world whose first scene holds the catalogue and the progression manager,
/// after its first frame (the manager has loaded or created the record).
class GameRun {
public:
    GameRun() {
        world = std::make_unique<engine::World>();
        world->CreateScene("Splash", 0);
        engine::GameObject& holder = world->CreateObject("Managers");
        ContentCatalogue lists;
        for (int i = 0; i < 3; ++i) {
            auto song = std::make_shared<SongConfig>();
            song->ID = static_cast<Vexa_Song>(i);
            lists.Songs.push_back(song);
        }
        lists.Quests.push_back(
            std::make_shared<QuestConfig>(QuestConfig{Vexa_DailyQuest::Login, "Log in", 1, 100}));
        lists.Quests.push_back(
            std::make_shared<QuestConfig>(QuestConfig{Vexa_DailyQuest::SpinWheel, "Spin", 3, 500}));
        holder.AddComponent<ConfigManager>(std::move(lists));
        manager = &holder.AddComponent<GameManager>();
        world->Step(1.0 / 60);
    }
    ~GameRun() { world.reset(); }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    /// Runs frames of 1/60 s until `done` holds (true) or `limit` of real time passed (false).
    /// Real time, because the work waited for happens on other threads.
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 3000ms) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            world->Step(1.0 / 60);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    std::unique_ptr<engine::World> world;
    GameManager* manager = nullptr;
};

/// What an analytics service was given, in order.
struct RecordedCall {
    bool isProperty = false;
    std::string name;
    std::vector<AnalyticParameter> parameters;
    std::string value;
    engine::SystemTime when;
};

/// Records every call into a list the test keeps (the manager owns the service itself).
class RecordingAnalytics final : public AnalyticsService {
public:
    explicit RecordingAnalytics(std::shared_ptr<std::vector<RecordedCall>> calls_)
        : calls(std::move(calls_)) {}
    void LogEvent(std::string_view name, std::span<const AnalyticParameter> parameters,
                  engine::SystemTime when) override {
        calls->push_back({false, std::string(name), {parameters.begin(), parameters.end()}, {}, when});
    }
    void SetUserProperty(std::string_view name, std::string_view value, engine::SystemTime when) override {
        calls->push_back({true, std::string(name), {}, std::string(value), when});
    }

private:
    std::shared_ptr<std::vector<RecordedCall>> calls;
};

} // namespace services
} // namespace game::testing
