// The widget gallery: opens it in a window, or draws it headless and saves a screenshot; with a
// script, the automation commands (tap, click, screenshot, dump, …) drive it.
//   engine_gallery [--headless] [--frames N] [--screenshot out.png] [--script FILE]

#include "engine/app/Application.h"
#include "engine/app/ScriptRunner.h"
#include "engine/backend/sdl/video/SdlApplication.h"
#include "engine/backend/sdl/video/SdlBackend.h"
#include "engine/base/Log.h"
#include "engine/ui/ClickResolver.h"
#include "engine/ui/gallery/Gallery.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// Turns the command line into options, opens the application and builds the gallery into its
// world, then takes one of two paths: a script drives it, or the main loop runs and a screenshot
// may follow. Bad usage exits with 2, a failed setup, script load or screenshot with 1; otherwise
// the code comes from the script or the loop.
int main(int argc, char** argv) {
    engine::SdlVideoOptions options;
    options.title = "Lanefire widget gallery";
    std::string screenshot;
    std::string script;
    long frames = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An option that needs a value but comes last fails its `i + 1 < argc` test and ends in
        // the usage message.
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--screenshot" && i + 1 < argc) {
            screenshot = argv[++i];
        } else if (arg == "--frames" && i + 1 < argc) {
            // Text that is not a number reads as 0, which counts as given; a negative count gets
            // the default below.
            frames = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--script" && i + 1 < argc) {
            script = argv[++i];
        } else {
            std::fprintf(
                stderr,
                "usage: engine_gallery [--headless] [--frames N] [--screenshot out.png] [--script FILE]\n");
            return 2;
        }
    }
    if (frames < 0) {
        frames = options.headless || !screenshot.empty() ? 30 : -1; // a window runs until closed
    }

    std::string error;
    engine::SdlApp made = engine::CreateSdlApplication(options, error);
    if (!made) {
        engine::Log::Error("gallery: " + error);
        return 1;
    }
    engine::Application& app = *made.app;
    engine::SdlBackend& sdl = *made.sdl;
    engine::BuildGallery(app.GetWorld());

    // A script takes over the whole run: `frames` and `screenshot` are not used on this path.
    if (!script.empty()) {
        engine::ScriptRunner runner(app);
        sdl.RegisterCommands(runner);
        runner.SetClickResolver(engine::ResolveUiClick);
        if (!runner.Load(script, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        const engine::ScriptResult result = runner.Run();
        if (!result.error.empty()) {
            std::fprintf(stderr, "%s\n", result.error.c_str());
        }
        return result.exitCode;
    }

    const int code = app.Run(frames);
    // Taken after the loop ends, from the frame the video still holds; a failed write replaces the
    // loop's own exit code.
    if (!screenshot.empty()) {
        if (!sdl.Video().Screenshot(screenshot, error)) {
            engine::Log::Error("gallery: " + error);
            return 1;
        }
        engine::Log::Info("gallery: wrote " + screenshot);
    }
    return code;
}
