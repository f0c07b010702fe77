#pragma once

// Building blocks shared by the song renderer and the sound-effect presets. Everything is
// deterministic: no clocks, no global random state; noise comes from a seeded generator.

#include "engine/audio/AudioFormat.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine::synth {

inline constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;

/// Frequency of a MIDI note (69 = A4 = 440 Hz), fractional notes allowed.
inline float NoteHz(float midi) {
    return 440.0f * std::exp2((midi - 69.0f) / 12.0f);
}

/// sin(2 pi phase) for phase in [0, 1), from a 4096-entry table (far cheaper than std::sin).
float SineOf(float phase);

/// White noise in -1..1 from a 32-bit xorshift; the same seed always gives the same sequence.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(std::int32_t(state)) * (1.0f / 2147483648.0f);
    }

private:
    std::uint32_t state;
};

/// A band-limited oscillator (polyBLEP for the square and saw edges, so high notes do not alias).
class Oscillator {
public:
    enum class Shape { Sine, Square, Saw, Triangle };
    explicit Oscillator(Shape shape_) : shape(shape_) {}
    /// The next sample at `hz`.
    float Next(float hz);

private:
    Shape shape;
    float phase = 0;
    float triangle = 0; // the triangle is the integrated square
};

/// A biquad filter (RBJ cookbook), transposed direct form II.
class Biquad {
public:
    enum class Kind { Lowpass, Highpass, Bandpass };
    void Set(Kind kind, float hz, float q);
    float Process(float x) {
        const float y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }

private:
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float z1 = 0, z2 = 0;
};

/// Linear attack, linear decay to the sustain level, held until note-off, then linear release.
struct Adsr {
    float attack, decay, sustain, release;
    /// Level at `t` seconds after note-on for a note released at `held` seconds.
    float Level(float t, float held) const {
        auto on = [&](float u) {
            if (u < attack) {
                return u / attack;
            }
            if (u < attack + decay) {
                return 1.0f - (1.0f - sustain) * (u - attack) / decay;
            }
            return sustain;
        };
        if (t < held) {
            return on(t);
        }
        const float from = on(held);
        return release > 0 && t < held + release ? from * (1.0f - (t - held) / release) : 0.0f;
    }
};

/// Left and right gains for a balance of -1..1; the centre is 1 on both sides.
inline void PanGains(float pan, float& left, float& right) {
    const float angle = (pan + 1.0f) * std::numbers::pi_v<float> / 4.0f;
    left = std::cos(angle) * std::numbers::sqrt2_v<float>;
    right = std::sin(angle) * std::numbers::sqrt2_v<float>;
}

} // namespace engine::synth
