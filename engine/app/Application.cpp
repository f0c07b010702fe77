#include "engine/app/Application.h"

#include "engine/audio/AudioMixer.h"
#include "engine/base/Assert.h"
#include "engine/base/Task.h"
#include "engine/input/Input.h"
#include "engine/object/SceneManager.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/platform/SimulatedClocks.h"
#include "engine/render/Camera2D.h"
#include "engine/render/SceneRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

Application::Application(std::unique_ptr<Backend> backend_, std::unique_ptr<ClockSource> clock_,
                         LaunchOptions options_)
    : options(std::move(options_)), backend(std::move(backend_)), clock(std::move(clock_)),
      world(std::make_unique<World>()), drawEveryFrame(!options.headless || options.drawAlways) {
    ENGINE_ASSERT(backend && clock, "Application needs a backend and a clock (NullBackend, FixedStepClock)");
    lastClock = clock->Now();
    InstallServices(*world);
    backend->Attach(*world);
}

void Application::InstallServices(World& world) {
    // Every service exists before the first frame, in the window and headless alike: a press
    // reaches the UI whether or not anything has asked for the UI's pointer routing before.
    // Order matters where two hook the same phase: input is read, then routed to the UI, then
    // scene loads advance; the mixer publishes before the frame is drawn.
    world.Service<Input>();
    world.Service<EventSystem>();
    world.Service<SceneManager>();
    world.Service<Physics2D>();
    world.Service<TweenManager>();
    world.Service<AudioMixer>();
    world.Service<Camera2D>();
    world.Service<SceneRenderer>();
    world.Service<UiRenderer>();
}

std::unique_ptr<Application> Application::CreateHeadless(LaunchOptions options) {
    options.headless = true;
    return std::make_unique<Application>(std::make_unique<NullBackend>(),
                                         std::make_unique<FixedStepClock>(60), std::move(options));
}

Application::~Application() {
    world->BroadcastApplicationQuit();
    world.reset();
}

Input& Application::GetInput() {
    return world->Service<Input>();
}

bool Application::RunFrame() {
    if (quitRequested) {
        return false;
    }
    if (!backend->PollEvents(GetInput())) {
        RequestQuit(0);
        return false;
    }
    backend->BeginFrame();
    const bool drawn = drawEveryFrame || drawNext;
    drawNext = false;
    backend->SetFrameDrawn(drawn);
    framesDrawn += drawn ? 1 : 0;
    RunQueuedTasks(); // work waiting for the main thread in a build without threads

    clock->Tick();
    const double now = clock->Now();
    const double dt = now - lastClock;
    lastClock = now;
    // The simulated clocks move before the step, so what a component reads during frame N lies
    // N frames after the start, in step with the frame's game time.
    if (timeline) {
        timeline->Advance(dt);
    }
    world->Step(dt);
    ++framesRun;

    backend->Present();
    backend->Pace();
    return true;
}

#ifdef __EMSCRIPTEN__
void RunInBrowser(Application& app); // BrowserLoop.cpp
#endif

int Application::Run(std::int64_t maxFrames) {
#ifdef __EMSCRIPTEN__
    if (maxFrames < 0) {
        // The browser drives the frames from here on, after main has returned. (Not by unwinding
        // main's stack as Emscripten's "infinite loop" does: with WebAssembly exceptions that
        // unwinding runs the destructors of everything the frames use.)
        RunInBrowser(*this);
        handedToBrowser = true;
        return exitCode;
    }
#endif
    for (std::int64_t run = 0; (maxFrames < 0 || run < maxFrames) && RunFrame(); ++run) {
    }
    return exitCode;
}

void Application::RequestQuit(int code) {
    if (!quitRequested) {
        exitCode = code;
    }
    quitRequested = true;
}

} // namespace engine
