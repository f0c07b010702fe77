/*
 * Produces the synth's basic waveforms and computes its filter coefficients. Phase is counted in
 * cycles from 0 to 1, and Oscillator::Next shapes the current phase before advancing it. Phase and
 * the triangle integrator carry over between calls, so each sounding tone needs its own
 * Oscillator.
 */
#include "engine/audio/SynthParts.h"

#include <algorithm>
#include <array>

namespace engine::synth {
namespace {

constexpr int TableSize = 4096;

// Built on first use; a function-local static is initialized once even when several render threads
// arrive together. The extra last entry lets SineOf interpolate from index 4095.
const std::array<float, TableSize + 1>& SineTable() {
    static const auto table = [] {
        std::array<float, TableSize + 1> t{};
        for (int i = 0; i <= TableSize; ++i) {
            t[i] = float(std::sin(2.0 * std::numbers::pi * i / TableSize));
        }
        return t;
    }();
    return table;
}

// The polyBLEP residual that rounds a hard edge over one sample either side.
float PolyBlep(float t, float dt) {
    // Runs from -1 at the edge up to 0 one step later; the branch below rises from 0 to 1 just
    // before the edge. Subtracted from the saw, both sides meet at 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

} // namespace

float SineOf(float phase) {
    const auto& t = SineTable();
    const float x = phase * TableSize;
    // A phase of exactly 1 clamps to index 4095 with f = 1, which yields the final entry.
    const int i = std::clamp(int(x), 0, TableSize - 1);
    const float f = x - float(i);
    return t[i] + (t[i + 1] - t[i]) * f;
}

float Oscillator::Next(float hz) {
    // Capping the step at half a cycle means the single subtraction at the end is enough to wrap
    // the phase.
    const float dt = std::min(hz / AudioSampleRate, 0.5f);
    float out = 0;
    switch (shape) {
    case Shape::Sine:
        out = SineOf(phase);
        break;
    case Shape::Saw:
        out = 2.0f * phase - 1.0f - PolyBlep(phase, dt);
        break;
    case Shape::Square:
    case Shape::Triangle: {
        float sq = phase < 0.5f ? 1.0f : -1.0f;
        sq += PolyBlep(phase, dt);
        // The square falls at phase 0.5, so shifting by half a cycle moves that edge to 0 for
        // PolyBlep: 0.75 becomes 0.25.
        float half = phase + 0.5f;
        half -= float(int(half));
        sq -= PolyBlep(half, dt);
        if (shape == Shape::Square) {
            out = sq;
        } else {
            // Leaky integration of the square; 4 dt scales it to about -1..1.
            triangle = 4.0f * dt * sq + (1.0f - 0.002f) * triangle;
            out = triangle;
        }
        break;
    }
    }
    phase += dt;
    if (phase >= 1.0f) {
        phase -= 1.0f;
    }
    return out;
}

void Biquad::Set(Kind kind, float hz, float q) {
    // The upper clamp keeps w below pi, so the sine stays positive and alpha takes the sign of q,
    // which must not be zero.
    const float w = TwoPi * std::clamp(hz, 10.0f, AudioSampleRate * 0.45f) / AudioSampleRate;
    const float cw = std::cos(w);
    const float alpha = std::sin(w) / (2.0f * q);
    const float a0 = 1.0f + alpha;
    float nb0 = 0, nb1 = 0, nb2 = 0;
    switch (kind) {
    case Kind::Lowpass:
        nb0 = nb2 = (1.0f - cw) / 2.0f;
        nb1 = 1.0f - cw;
        break;
    case Kind::Highpass:
        nb0 = nb2 = (1.0f + cw) / 2.0f;
        nb1 = -(1.0f + cw);
        break;
    case Kind::Bandpass: // constant 0 dB peak
        nb0 = alpha;
        nb1 = 0;
        nb2 = -alpha;
        break;
    }
    b0 = nb0 / a0;
    b1 = nb1 / a0;
    b2 = nb2 / a0;
    a1 = -2.0f * cw / a0;
    a2 = (1.0f - alpha) / a0;
}

} // namespace engine::synth
