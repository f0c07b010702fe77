// lanefire: the game, a headless driver for scripts and tests, and the benchmark figures.
#include "app/Backends.h"
#include "app/BenchFigures.h"
#include "app/GameHooks.h"
#include "app/ScriptExpectations.h"
#include "engine/app/Application.h"
#include "engine/app/Bench.h"
#include "engine/app/CommandLine.h"
#include "engine/app/ScriptRunner.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SimulatedClocks.h"
#include "engine/platform_notify/NotificationScheduler.h"
#include "engine/render/FontRasterizer.h"
#include "engine/ui/ClickResolver.h"
#include "game/songs/ImportCommand.h"

#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <functional>
#include <string>
namespace engine {
void SetBrowserDumpSource(std::function<std::string()> source); // engine/app/BrowserLoop.cpp
}
#endif

namespace {

constexpr int usageExit = 2;
constexpr int failureExit = 1;
// Without a script a headless run is a smoke test: ten game seconds, then a clean exit.
constexpr std::int64_t headlessFrames = 600;

// `handedOff` is set when the browser calls the frames from now on, after main has returned: then
// the game must live as long as the page, and nothing it uses may be torn down.
int Play(engine::LaunchOptions options, engine::SimulatedTimeline* timeline, bool& handedOff) {
    game::StartLoadingContent(options.assetsDir.string(), options.headless); // read while the window opens
    std::unique_ptr<engine::Backend> backend = lanefire::CreateBackend(options);
    if (!backend && !options.headless) {
        std::cerr << "lanefire: this build has no window backend yet; run with --headless\n";
        return failureExit;
    }
    if (!backend) {
        backend = std::make_unique<engine::NullBackend>();
    }
    std::unique_ptr<engine::ClockSource> clock = lanefire::CreateClock(options);

    auto appOwner = std::make_unique<engine::Application>(std::move(backend), std::move(clock), options);
    engine::Application& app = *appOwner;
    app.SetTimeline(timeline);
    auto runnerOwner = std::make_unique<engine::ScriptRunner>(app);
    engine::ScriptRunner& runner = *runnerOwner;
    app.GetBackend().RegisterCommands(runner);
    runner.SetClickResolver(engine::ResolveUiClick);
    lanefire::RegisterScriptExpectations(runner);
    game::Register(app, runner);
#ifdef __EMSCRIPTEN__
    engine::SetBrowserDumpSource([&runner] { return runner.Dump().dump(); }); // read by the page
#endif

    if (!options.script.empty()) {
        std::string error;
        if (!runner.Load(options.script, error)) {
            std::cerr << error << '\n';
            return failureExit;
        }
        const engine::ScriptResult result = runner.Run();
        if (!result.error.empty()) {
            std::cerr << result.error << '\n';
        }
        return result.exitCode;
    }
    const int code = app.Run(options.headless ? headlessFrames : -1);
    if (app.HandedToBrowser()) {
        handedOff = true;
        static_cast<void>(runnerOwner.release()); // kept for the page's lifetime
        static_cast<void>(appOwner.release());
    }
    return code;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (!args.empty() && args.front() == "import") {
        const std::vector<std::string> rest(argv + 2, argv + argc);
        return game::songs::RunImportCommand(rest, engine::DefaultDataDir(), std::cout, std::cerr);
    }
    const engine::CommandLineResult parsed = engine::ParseCommandLine(args);
    if (!parsed.options) {
        std::cerr << "lanefire: " << parsed.error << '\n' << engine::UsageText("lanefire");
        return usageExit;
    }
    engine::LaunchOptions options = *parsed.options;
    if (options.help) {
        std::cout
            << engine::UsageText("lanefire")
            << "       lanefire import PATH... [--audio FILE] [--data-dir DIR]  adds songs of your own\n";
        return 0;
    }

    std::error_code ec;
    if (options.assetsDir.empty()) {
        options.assetsDir = engine::DefaultAssetsDir(engine::ExecutablePath(argc > 0 ? argv[0] : "lanefire"));
    } else if (!std::filesystem::is_directory(options.assetsDir, ec)) {
        std::cerr << "lanefire: --assets " << options.assetsDir.string() << ": no such folder\n";
        return usageExit;
    }
    engine::SetFontRoot(options.assetsDir); // the fonts ship with the assets
    if (options.dataDir.empty()) {
        options.dataDir = engine::DefaultDataDir();
    }
    if (!std::filesystem::create_directories(options.dataDir, ec) && ec) {
        std::cerr << "lanefire: cannot create the data folder " << options.dataDir.string() << ": "
                  << ec.message() << '\n';
        return failureExit;
    }

    if (options.bench) {
        return lanefire::RunGameBench(std::cout, options);
    }

    // The timeline outlives the platform bundle that reads it, and the bundle outlives the game.
    std::optional<engine::SimulatedTimeline> timeline;
    if (options.headless) {
        // Time that passed in an earlier headless run on this data has still passed now, so a
        // script can restart the game a day later.
        const engine::PreferenceStore store(options.dataDir);
        timeline.emplace(engine::SimulatedTimeline::ResumePoint(store, std::chrono::system_clock::now()));
        engine::Platform::Install(engine::Platform::CreateHeadless(options.dataDir, *timeline));
    } else {
        engine::Platform::Install(engine::Platform::CreateDesktop(options.dataDir));
    }
    if (options.network) {
        engine::Platform::Get().Network().Force(*options.network);
    }
    bool handedOff = false;
    const int code = Play(options, timeline ? &*timeline : nullptr, handedOff);
    if (handedOff) {
        return code; // the browser runs the game on; its platform stays
    }
    if (timeline) {
        timeline->SaveStopPoint(engine::Platform::Get().Prefs());
    }
    // The notification scheduler keeps its state in the platform's store: it goes first.
    engine::NotificationScheduler::Install(nullptr);
    engine::Platform::Install(nullptr);
    return code;
}
