#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerCommand.h"

#include <array>
#include <cstdint>

namespace engine {

/// The audio side of the mixer: what plays, where it is and how loud, for every source slot and
/// every one-shot. Touched only by the thread that renders (the device's audio thread, or the
/// main thread in headless runs); fixed arrays, so it never allocates.
class MixerVoices {
public:
    static constexpr int MaxSlots = 64;
    static constexpr int MaxOneShots = 32;

    /// Applies one command from the main thread.
    void Apply(const MixerCommand& command);
    /// Adds every playing voice into `out` (interleaved stereo, `frames` frames) with the given
    /// per-bus gains already multiplied by the master volume.
    void Mix(float* out, int frames, const float busGain[int(AudioBus::Count)]);
    /// The state a slot reports back to the main thread.
    VoiceReport Report(int slot) const;
    bool IsSlotUsed(int slot) const { return slots[slot].used; }

private:
    enum class State : std::uint8_t { Stopped, Playing, Paused };
    struct Voice {
        const ClipSamples* clip = nullptr;
        std::int64_t position = 0;
        std::int64_t delay = 0;
        State state = State::Stopped;
        float scale = 1;
        int slot = -1;
        float gainL = 0, gainR = 0; // last applied, so a change ramps over one buffer
        bool fresh = true;          // starts at its target gain instead of ramping from silence
    };
    struct Slot {
        bool used = false;
        std::uint16_t seq = 0;
        float volume = 1, pan = 0;
        bool loop = false, mute = false;
        AudioBus bus = AudioBus::Sound;
        Voice main;
    };

    static void Hold(Voice& voice, const ClipSamples* clip);
    static void Release(Voice& voice);
    void MixVoice(Voice& voice, const Slot& slot, bool loop, float* out, int frames, float busGain);
    Voice* FreeOneShot();

    std::array<Slot, MaxSlots> slots{};
    std::array<Voice, MaxOneShots> oneShots{};
    std::uint64_t oneShotAge[MaxOneShots] = {};
    std::uint64_t oneShotCounter = 0;
};

} // namespace engine
