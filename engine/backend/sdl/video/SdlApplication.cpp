/*
 * Builds an application over a new SDL backend, picking the clock by whether the run is headless,
 * and returns both together.
 */
#include "engine/backend/sdl/video/SdlApplication.h"

#include "engine/time/Clock.h"

namespace engine {

SdlApp CreateSdlApplication(const SdlVideoOptions& options, std::string& error, LaunchOptions launch) {
    std::unique_ptr<SdlBackend> backend = SdlBackend::Create(options, error);
    if (!backend) {
        return {};
    }
    // Kept as a raw pointer because the owner is moved into the application below, while attaching
    // needs the world that application creates.
    SdlBackend* sdl = backend.get();
    std::unique_ptr<ClockSource> clock;
    if (options.headless) {
        clock = std::make_unique<FixedStepClock>();
    } else {
        clock = std::make_unique<RealClock>();
    }
    SdlApp made{std::make_unique<Application>(std::move(backend), std::move(clock), std::move(launch)), sdl};
    sdl->AttachTo(made.app->GetWorld());
    return made;
}

} // namespace engine
