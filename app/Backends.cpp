#include "app/Backends.h"

#include "engine/app/ScriptRunner.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/backend/sdl/audio/SdlAudioDevice.h"
#include "engine/backend/sdl/video/SdlBackend.h"
#include "engine/base/Log.h"
#include "engine/object/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RumbleHaptics.h"
#include "engine/skeleton/SkeletonDrawing.h"

#include <vector>

namespace lanefire {
namespace {

// The SDL picture and input backend plus sound: a device when playing, or, headless (or with no
// device), the mixer pulled for exactly one frame's worth of samples per frame so that sound is
// rendered and measurable without a device.
class GameBackend final : public engine::Backend {
public:
    GameBackend(std::unique_ptr<engine::SdlBackend> video_, bool headless_)
        : video(std::move(video_)), headless(headless_) {
        // Headless frames do not follow the wall clock, so a clip still loading when the game
        // first asks for it is waited for: the frame it is ready on is the same on any machine.
        if (headless) {
            engine::AudioClip::SetLoadsAwaitedOnLook(true);
        }
    }

    ~GameBackend() override {
        // The device's callback reads the mixer, which belongs to the world: close it first.
        device.reset();
        recorder.Close();
        if (headless) {
            engine::AudioClip::SetLoadsAwaitedOnLook(false);
        }
    }

    void Attach(engine::World& world) override {
        video->AttachTo(world);
        mixer = &world.Service<engine::AudioMixer>();
        if (!headless) {
            device = std::make_unique<engine::SdlAudioDevice>(*mixer);
            if (!device->IsOpen()) {
                device.reset();
            }
            if (engine::Platform::IsInstalled()) {
                engine::Platform::Get().SetHaptics(
                    std::make_unique<engine::RumbleHaptics>(video->RumbleFunction()));
                video->SetPauseCallback([](bool paused) { engine::Platform::Get().Pause().Notify(paused); });
            }
        }
        pulled.assign(static_cast<std::size_t>(framesPerFrame) * 2, 0.0f);
    }

    bool PollEvents(engine::Input& input) override {
        // Once a frame, before the game looks: whether the device plays what the mixer renders.
        if (device && mixer) {
            mixer->SetOutputRunning(device->IsRunning());
        }
        return video->PollEvents(input);
    }
    void SetFrameDrawn(bool drawn) override { video->SetFrameDrawn(drawn); }
    void Present() override {
        if (!device && mixer) {
            mixer->Render(pulled.data(), framesPerFrame);
        }
        video->Present();
    }
    void RegisterCommands(engine::ScriptRunner& runner) override {
        video->RegisterCommands(runner);
        runner.RegisterCommand("record-audio", {"PATH|off", {engine::ArgKind::Word}},
                               [this](engine::ScriptRunner&, const engine::ScriptCommand& c) {
                                   return RecordAudio(c.args.at(0));
                               });
    }

private:
    static constexpr int framesPerFrame = engine::AudioSampleRate / 60;

    // Everything the mixer plays from the next frame on goes into a WAVE file, until `off` or
    // the end of the run. Only while the mixer is pulled here, a frame at a time: a device would
    // call the recorder on its own thread.
    engine::CommandResult RecordAudio(const std::string& what) {
        if (!mixer) {
            return engine::CommandResult::Fail("record-audio: there is no mixer");
        }
        mixer->SetRecorder(nullptr);
        recorder.Close();
        if (what == "off") {
            return engine::CommandResult::Ok();
        }
        if (device) {
            return engine::CommandResult::Fail(
                "record-audio needs a headless run (the sound device plays it)");
        }
        if (const std::string error = recorder.Open(what); !error.empty()) {
            return engine::CommandResult::Fail("record-audio: " + error);
        }
        mixer->SetRecorder(&recorder);
        return engine::CommandResult::Ok();
    }

    std::unique_ptr<engine::SdlBackend> video;
    bool headless;
    engine::AudioMixer* mixer = nullptr;
    std::unique_ptr<engine::SdlAudioDevice> device;
    std::vector<float> pulled;
    engine::AudioRecorder recorder;
};

} // namespace

std::unique_ptr<engine::Backend> CreateBackend(const engine::LaunchOptions& options) {
    if (options.headless) {
        // Headless runs draw only the frames a screenshot reads. A skeleton's attachment sprite is
        // made once its size has held for some drawn frames, so with sprites a picture would depend
        // on which frames were drawn before it; exact triangles make each picture the state's alone.
        engine::SetSkeletonDrawMode(engine::SkeletonDrawMode::Triangles);
    }
    engine::SdlVideoOptions video;
    video.headless = options.headless;
    video.refreshHz = options.refreshHz.value_or(0);
    std::string error;
    auto sdl = engine::SdlBackend::Create(video, error);
    if (!sdl) {
        engine::Log::Error("video: " + error);
        return nullptr;
    }
    return std::make_unique<GameBackend>(std::move(sdl), options.headless);
}

std::unique_ptr<engine::ClockSource> CreateClock(const engine::LaunchOptions& options) {
    if (options.headless) {
        return std::make_unique<engine::FixedStepClock>(60);
    }
    return std::make_unique<engine::RealClock>();
}

} // namespace lanefire
