/*
 * Sets up one complete game on construction and takes it down on destruction. Content loading
 * starts first, then the platform is installed, the application and its script runner are built on
 * it, and registering the game comes last because it needs both and collects the loaded content.
 * Callers then drive frames and scripts through the public members.
 */
#pragma once

#include "app/Backends.h"
#include "app/GameHooks.h"
#include "engine/app/Application.h"
#include "engine/app/ScriptRunner.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SimulatedClocks.h"
#include "engine/platform_notify/NotificationScheduler.h"
#include "engine/ui/ClickResolver.h"

#include <chrono>
#include <memory>
#include <optional>

namespace lanefire {

// The game as main.cpp builds it for a run: platform, backend, loop, script runner and game.
// The timeline outlives the platform that reads it, and the platform outlives the game.
class GameRun {
public:
    explicit GameRun(const engine::LaunchOptions& options) {
        game::StartLoadingContent(options.assetsDir.string(),
                                  options.headless); // read while the window opens
        if (options.headless) {
            timeline.emplace(std::chrono::system_clock::now());
            // The platform is given a reference into this object's timeline, which therefore has
            // to be filled first.
            engine::Platform::Install(engine::Platform::CreateHeadless(options.dataDir, *timeline));
        } else {
            engine::Platform::Install(engine::Platform::CreateDesktop(options.dataDir));
        }
        std::unique_ptr<engine::Backend> backend = CreateBackend(options);
        if (!backend) {
            // The application gets a backend even when none could be created.
            backend = std::make_unique<engine::NullBackend>();
        }
        std::unique_ptr<engine::ClockSource> clock = CreateClock(options);
        app = std::make_unique<engine::Application>(std::move(backend), std::move(clock), options);
        app->SetTimeline(timeline ? &*timeline : nullptr);
        runner = std::make_unique<engine::ScriptRunner>(*app);
        app->GetBackend().RegisterCommands(*runner);
        runner->SetClickResolver(engine::ResolveUiClick);
        game::Register(*app, *runner);
    }
    ~GameRun() {
        // The runner was built on the application, so it goes first; the timeline is a member and
        // still exists when the platform is removed.
        runner.reset();
        app.reset();
        engine::NotificationScheduler::Install(nullptr);
        engine::Platform::Install(nullptr);
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Empty in a window run, where the application is given a null timeline.
    std::optional<engine::SimulatedTimeline> timeline;
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<engine::ScriptRunner> runner;
};

} // namespace lanefire
