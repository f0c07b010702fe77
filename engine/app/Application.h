#pragma once

#include "engine/app/Backend.h"
#include "engine/app/CommandLine.h"
#include "engine/object/World.h"
#include "engine/time/Clock.h"

#include <cstdint>
#include <memory>

namespace engine {

class Input;
class SimulatedTimeline;

/// The main loop. It owns the world, the frame clock and the backend, and runs one frame as:
///   poll events → begin frame → (tick the clock, advance the simulated clocks) → World::Step
///   → present → pace.
/// Headless (unless `--draw always`), the step skips drawing except on the frames asked for
/// with DrawNextFrame; logic, UI, tweens, animation and sound run on every frame all the same.
/// The frame's own order (input, fixed steps, Update, ...) is World::Step's.
class Application {
public:
    /// A loop over `backend`, timed by `clock`.
    Application(std::unique_ptr<Backend> backend, std::unique_ptr<ClockSource> clock,
                LaunchOptions options = {});
    /// A headless loop: NullBackend and a FixedStepClock at 60 frames per second.
    static std::unique_ptr<Application> CreateHeadless(LaunchOptions options = {});
    /// Tells every active component the application quits, then tears the world down first.
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// Makes every engine service in `world`, in the order their frame hooks must run.
    static void InstallServices(World& world);

    World& GetWorld() { return *world; }
    /// The world's input service, which the backend and scripts feed.
    Input& GetInput();
    Backend& GetBackend() { return *backend; }
    ClockSource& Clock() { return *clock; }
    const LaunchOptions& Options() const { return options; }

    /// Headless runs: the device and unbiased clocks, advanced by each frame's real duration.
    /// Not owned; null (the default) leaves the platform's clocks alone.
    void SetTimeline(SimulatedTimeline* timeline_) { timeline = timeline_; }
    SimulatedTimeline* Timeline() const { return timeline; }

    /// Runs one frame. Returns false, without stepping, once quit was requested or the backend
    /// reports that the player closed the window.
    bool RunFrame();
    /// Runs frames until quit, or at most `maxFrames` more when it is not negative. Returns the exit code.
    int Run(std::int64_t maxFrames = -1);
    /// True once Run has handed the frames to the browser (the browser build, maxFrames < 0): Run
    /// returns at once and the browser calls the frames after main has returned, so this object,
    /// its backend and whatever the frames use must then never be destroyed.
    bool HandedToBrowser() const { return handedToBrowser; }

    /// Ends the loop after the current frame with `exitCode` (0: success).
    void RequestQuit(int exitCode = 0);
    bool QuitRequested() const { return quitRequested; }
    int ExitCode() const { return exitCode; }
    /// Frames run by this loop so far.
    std::int64_t FramesRun() const { return framesRun; }

    /// Whether every frame is drawn: in a window, or headless with `--draw always`. Otherwise a
    /// frame is drawn only when asked with DrawNextFrame (something will read its pixels).
    bool DrawsEveryFrame() const { return drawEveryFrame; }
    /// Draws the next frame that runs, whatever DrawsEveryFrame says.
    void DrawNextFrame() { drawNext = true; }
    /// Frames drawn so far.
    std::int64_t FramesDrawn() const { return framesDrawn; }

private:
    LaunchOptions options;
    std::unique_ptr<Backend> backend;
    std::unique_ptr<ClockSource> clock;
    std::unique_ptr<World> world; // after the backend: destroyed first, while the backend is alive
    SimulatedTimeline* timeline = nullptr;
    double lastClock = 0;
    std::int64_t framesRun = 0;
    std::int64_t framesDrawn = 0;
    bool drawEveryFrame = true;
    bool drawNext = false;
    bool quitRequested = false;
    int exitCode = 0;
    bool handedToBrowser = false;
};

} // namespace engine
