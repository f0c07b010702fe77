#pragma once

#include "engine/app/Backend.h"
#include "engine/backend/sdl/video/SdlInputPump.h"
#include "engine/backend/sdl/video/SdlVideo.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class SceneRenderer;
class World;

/// The SDL backend of the main loop: window (or offscreen surface), input, presenting and
/// pacing, and the `screenshot PATH` script command.
class SdlBackend final : public Backend {
public:
    /// Opens the video output; null with `error` set when it cannot.
    static std::unique_ptr<SdlBackend> Create(const SdlVideoOptions& options, std::string& error);
    ~SdlBackend() override;

    /// Makes `world` draw through this backend (its SceneRenderer gets the device and fonts).
    /// The world must be destroyed before this backend, as Application does.
    void AttachTo(World& world);
    /// Called with true when the window goes to the background, false when it returns; wire it
    /// to PauseHook::Notify.
    void SetPauseCallback(std::function<void(bool)> callback) { pump->SetPauseCallback(std::move(callback)); }
    /// Gamepad rumble (low, high strength 0..1, milliseconds), for haptics.
    std::function<void(float, float, int)> RumbleFunction();

    SdlVideo& Video() { return *video; }

    bool PollEvents(Input& input) override { return pump->Poll(input); }
    void SetFrameDrawn(bool drawn) override;
    void Present() override { video->Present(); }
    void RegisterCommands(ScriptRunner& runner) override;

private:
    SdlBackend() = default;

    std::unique_ptr<SdlVideo> video;
    std::unique_ptr<SdlInputPump> pump;
    SceneRenderer* scene = nullptr; // of the attached world
};

} // namespace engine
