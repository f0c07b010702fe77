#include "engine/backend/sdl/video/SdlBackend.h"

#include "engine/app/ScriptRunner.h"
#include "engine/render/SceneRenderer.h"

namespace engine {

std::unique_ptr<SdlBackend> SdlBackend::Create(const SdlVideoOptions& options, std::string& error) {
    std::unique_ptr<SdlBackend> backend(new SdlBackend());
    backend->video = SdlVideo::Create(options, error);
    if (!backend->video) {
        return nullptr;
    }
    backend->pump = std::make_unique<SdlInputPump>(*backend->video);
    return backend;
}

SdlBackend::~SdlBackend() = default;

void SdlBackend::AttachTo(World& world) {
    world.Service<SceneRenderer>().Attach(&video->Device(), &video->Fonts());
}

std::function<void(float, float, int)> SdlBackend::RumbleFunction() {
    return [this](float low, float high, int ms) { pump->Rumble(low, high, ms); };
}

void SdlBackend::RegisterCommands(ScriptRunner& runner) {
    runner.RegisterCommand(
        "screenshot", {"PATH", {ArgKind::Word}}, [this](ScriptRunner&, const ScriptCommand& c) {
            std::string error;
            return video->Screenshot(c.args[0], error) ? CommandResult::Ok() : CommandResult::Fail(error);
        });
}

} // namespace engine
