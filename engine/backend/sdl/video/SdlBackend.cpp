/*
 * Joins the SDL video output and the input pump into one backend for the main loop. Create opens
 * the video first and builds the pump over it, and AttachTo then hands the video's device and
 * fonts to the world's scene renderer. Until that has run there is no scene, and SetFrameDrawn
 * does nothing.
 */
#include "engine/backend/sdl/video/SdlBackend.h"

#include "engine/app/ScriptRunner.h"
#include "engine/render/SceneRenderer.h"

#include <filesystem>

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

// Members are destroyed in reverse order of declaration, so the pump goes before the video, which
// its destructor still asks whether it is headless.
SdlBackend::~SdlBackend() = default;

void SdlBackend::AttachTo(World& world) {
    scene = &world.Service<SceneRenderer>();
    scene->Attach(&video->Device(), &video->Fonts());
}

void SdlBackend::SetFrameDrawn(bool drawn) {
    if (scene) {
        scene->SetDrawingInRenderPhase(drawn);
    }
}

std::function<void(float, float, int)> SdlBackend::RumbleFunction() {
    // The returned function captures this backend, so it must not be called after the backend is
    // gone.
    return [this](float low, float high, int ms) { pump->Rumble(low, high, ms); };
}

void SdlBackend::RegisterCommands(ScriptRunner& runner) {
    ArgSpec spec{"PATH", {ArgKind::Word}};
    spec.readsPixels = true; // the frame before it is drawn, even headless
    runner.RegisterCommand(
        "screenshot", std::move(spec), [this](ScriptRunner&, const ScriptCommand& c) {
            std::string error;
            // As `dump` does, missing folders are made, so a script can sort its pictures.
            const std::filesystem::path file(c.args[0]);
            std::error_code ec;
            if (file.has_parent_path()) {
                // Passing `ec` keeps a failure here from throwing; the command's result comes from
                // the screenshot alone.
                std::filesystem::create_directories(file.parent_path(), ec);
            }
            return video->Screenshot(c.args[0], error) ? CommandResult::Ok() : CommandResult::Fail(error);
        });
}

} // namespace engine
