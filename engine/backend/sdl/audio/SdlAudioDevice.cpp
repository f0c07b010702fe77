#include "engine/backend/sdl/audio/SdlAudioDevice.h"

#include "engine/audio/AudioMixer.h"
#include "engine/base/Log.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// clang-format off
// SDL plays through one WebAudio context, which the browser keeps suspended until the page is
// allowed to make sound (web/shell.js resumes it on the player's first touch or key).
EM_JS(int, lanefire_audio_context_running, (), {
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    return ctx && ctx.state === "running" ? 1 : 0;
});
// clang-format on
#endif

namespace engine {
namespace {

void Callback(void* user, Uint8* stream, int bytes) {
    auto* mixer = static_cast<AudioMixer*>(user);
    mixer->Render(reinterpret_cast<float*>(stream), bytes / int(sizeof(float) * AudioOutputChannels));
}

} // namespace

SdlAudioDevice::SdlAudioDevice(AudioMixer& mixer_, int frames) : mixer(mixer_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("audio subsystem: ") + SDL_GetError();
        Log::Warning("audio: no sound device (" + error + "); the game runs silently");
        return;
    }
    ownsSubsystem = true;
    SDL_AudioSpec want{};
    want.freq = AudioSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = AudioOutputChannels;
    want.samples = Uint16(frames);
    want.callback = Callback;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts whatever the hardware wants, so the mixer's format holds.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        error = std::string("opening the default device: ") + SDL_GetError();
        Log::Warning("audio: no sound device (" + error + "); the game runs silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem = false;
        return;
    }
    bufferFrames = have.samples;
    mixer.SetOutputLatency(bufferFrames);
    SDL_PauseAudioDevice(device, 0);
}

bool SdlAudioDevice::IsRunning() const {
    if (device == 0 || SDL_GetAudioDeviceStatus(device) != SDL_AUDIO_PLAYING) {
        return false;
    }
#ifdef __EMSCRIPTEN__
    return lanefire_audio_context_running() != 0;
#else
    return true;
#endif
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device != 0) {
        SDL_CloseAudioDevice(device); // waits for a running callback to return
    }
    if (ownsSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

} // namespace engine
