#pragma once

#include <cstdint>

namespace engine {

struct ClipSamples;

/// The two groups of sources, each with its own volume (the game's music and sound levels).
enum class AudioBus : std::uint8_t { Music, Sound, Count };

/// One change from the main thread to the audio side of the mixer. Plain data: it is copied
/// through the lock-free ring.
struct MixerCommand {
    enum class Kind : std::uint8_t { Play, Pause, UnPause, Stop, Seek, Params, OneShot, Release };
    Kind kind = Kind::Params;
    std::uint16_t slot = 0;
    std::uint16_t seq = 0; ///< transport commands: the sequence number positions are reported with
    const ClipSamples* clip = nullptr; ///< Play, OneShot: the samples (null when not loaded)
    std::int64_t frame = 0;            ///< Play: start frame; Seek: target frame
    std::int64_t delay = 0;            ///< Play: frames of silence before it starts
    float volume = 1;                  ///< Params: source volume; OneShot: volume scale
    float pan = 0;                     ///< Params: -1 left .. 1 right
    bool loop = false;                 ///< Params
    bool mute = false;                 ///< Params
    AudioBus bus = AudioBus::Sound;    ///< Params
};

/// What the audio side reports for a source after each buffer, packed into one atomic word:
/// the sequence number of the last transport command it applied, whether the main voice plays,
/// and its exact frame position.
struct VoiceReport {
    std::uint16_t seq = 0;
    bool playing = false;
    std::int64_t position = 0;

    static constexpr int PositionBits = 47;
    std::uint64_t Pack() const {
        return (std::uint64_t(seq) << 48) | (std::uint64_t(playing) << PositionBits) |
               (std::uint64_t(position) & ((std::uint64_t(1) << PositionBits) - 1));
    }
    static VoiceReport Unpack(std::uint64_t w) {
        return {std::uint16_t(w >> 48), bool((w >> PositionBits) & 1),
                std::int64_t(w & ((std::uint64_t(1) << PositionBits) - 1))};
    }
};

} // namespace engine
