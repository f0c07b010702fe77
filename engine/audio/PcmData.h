#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// Decoded sound being built or read: interleaved float samples at AudioSampleRate, 1 (mono) or
/// 2 (stereo) channels. The synthesizer, the effects and WAV files work in it.
struct PcmData {
    std::vector<float> samples;
    int channels = 2;

    std::int64_t Frames() const { return channels > 0 ? std::int64_t(samples.size()) / channels : 0; }
};

/// Sound as a loaded clip keeps it: interleaved 16-bit samples, half the memory of PcmData.
/// Full scale is 32768 = 1.0, the scale of 16-bit WAV files.
struct Pcm16 {
    /// The float value of one step (1 / 32768).
    static constexpr float Step = 1.0f / 32768.0f;

    std::vector<std::int16_t> samples;
    int channels = 2;

    std::int64_t Frames() const { return channels > 0 ? std::int64_t(samples.size()) / channels : 0; }

    /// The nearest step to `s` (halves away from zero), clamped to -1 .. 32767 / 32768; NaN is 0.
    static std::int16_t Quantize(float s);
    /// Every sample of `pcm` quantized; the result is off by at most half a step inside -1..1.
    static Pcm16 From(const PcmData& pcm);
    /// Back to float, each sample times Step (exact).
    PcmData ToFloat() const;
};

} // namespace engine
