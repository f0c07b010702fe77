#include "engine/audio/Synth.h"

#include "engine/audio/SynthParts.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

namespace engine {

using namespace synth;

namespace {

Oscillator::Shape ShapeOf(Waveform w) {
    switch (w) {
    case Waveform::Square:
        return Oscillator::Shape::Square;
    case Waveform::Saw:
        return Oscillator::Shape::Saw;
    case Waveform::Triangle:
        return Oscillator::Shape::Triangle;
    default:
        return Oscillator::Shape::Sine;
    }
}

// Adds one note into frames [begin, end) of the song. Every note starts its oscillator, filter and
// noise afresh at its own start, so it sounds the same wherever it sits, and a window of the song
// can be rendered apart from the others (samples before `begin` are computed but not written).
void RenderNote(const Instrument& inst, const ScoreNote& note, double secondsPerBeat, std::uint32_t seed,
                float* out, std::int64_t begin, std::int64_t end) {
    const std::int64_t start = std::llround(note.beat * secondsPerBeat * AudioSampleRate);
    const float held = float(note.length * secondsPerBeat);
    const std::int64_t stop =
        std::min(end, start + std::int64_t((held + inst.release) * AudioSampleRate) + 1);
    if (stop <= begin || start >= stop) {
        return;
    }
    const Adsr env{std::max(inst.attack, 1e-3f), std::max(inst.decay, 1e-3f), inst.sustain, inst.release};
    float left, right;
    PanGains(inst.pan, left, right);
    const float level = inst.volume * note.velocity;
    const float baseHz = NoteHz(float(note.pitch));
    Oscillator osc(ShapeOf(inst.wave));
    Noise noise(seed);
    Biquad filter;
    const bool filtered = inst.lowpass > 0;
    if (filtered) {
        filter.Set(Biquad::Kind::Lowpass, inst.lowpass, inst.resonance);
    }
    const bool vibrato = inst.vibratoRate > 0 && inst.vibratoDepth > 0;
    float hz = baseHz;
    // The envelope and vibrato move slowly: both are evaluated every Block frames, the envelope
    // ramped linearly in between (its segments are lines, so this is exact away from the corners).
    constexpr int Block = 16;
    float gain = 0, gainStep = 0;
    for (std::int64_t f = start; f < stop; ++f) {
        const std::int64_t i = f - start;
        if (i % Block == 0) {
            const float t = float(i) / AudioSampleRate;
            const float next = level * env.Level(float(i + Block) / AudioSampleRate, held);
            gain = level * env.Level(t, held);
            gainStep = (next - gain) / Block;
            if (vibrato) {
                float lfo = inst.vibratoRate * t;
                lfo -= float(int(lfo));
                hz = baseHz * std::exp2(inst.vibratoDepth * SineOf(lfo) / 12.0f);
            }
        }
        float s = inst.wave == Waveform::Noise ? noise.Next() : osc.Next(hz);
        if (filtered) {
            s = filter.Process(s);
        }
        s *= gain;
        gain += gainStep;
        if (f >= begin) {
            out[2 * f] += s * left;
            out[2 * f + 1] += s * right;
        }
    }
}

std::uint32_t Seed(std::size_t track, std::size_t index) {
    return std::uint32_t(track * 7919u + index * 104729u + 1u);
}

// Renders frames [begin, end): every note and hit that sounds there, in score order, so each
// sample sums the same values in the same order whichever window it falls in.
void RenderWindow(const Score& score, float* out, std::int64_t begin, std::int64_t end) {
    const double spb = score.SecondsPerBeat();
    for (std::size_t t = 0; t < score.tracks.size(); ++t) {
        const ScoreTrack& track = score.tracks[t];
        if (track.instrument >= 0) {
            const Instrument& inst = score.instruments[std::size_t(track.instrument)];
            for (std::size_t n = 0; n < track.notes.size(); ++n) {
                RenderNote(inst, track.notes[n], spb, Seed(t, n), out, begin, end);
            }
        } else {
            float left, right;
            PanGains(track.pan, left, right);
            for (std::size_t n = 0; n < track.hits.size(); ++n) {
                const DrumHit& hit = track.hits[n];
                Synth::RenderDrum(hit.drum, hit.velocity * track.volume, left, right, Seed(t, n), out, begin,
                                  end, std::llround(hit.beat * spb * AudioSampleRate));
            }
        }
    }
}

} // namespace

PcmData Synth::RenderScore(const Score& score) {
    const double spb = score.SecondsPerBeat();
    const auto frames = std::int64_t(std::llround(score.lengthBeats * spb * AudioSampleRate));
    PcmData pcm;
    pcm.channels = 2;
    pcm.samples.assign(std::size_t(frames) * 2, 0.0f);
    float* out = pcm.samples.data();
    // Windows of the timeline render on their own threads; each writes only its own frames.
    const int windows = int(std::clamp<std::int64_t>(frames / (AudioSampleRate * 4), 1, 8));
    std::vector<std::jthread> workers;
    for (int w = 1; w < windows; ++w) {
        workers.emplace_back(
            [&, w] { RenderWindow(score, out, frames * w / windows, frames * (w + 1) / windows); });
    }
    RenderWindow(score, out, 0, frames / windows);
    workers.clear(); // joins
    float peak = 0;
    for (float& s : pcm.samples) {
        s *= score.volume;
        peak = std::max(peak, std::abs(s));
    }
    constexpr float Ceiling = 0.95f;
    if (peak > Ceiling) {
        const float scale = Ceiling / peak;
        for (float& s : pcm.samples) {
            s *= scale;
        }
    }
    return pcm;
}

std::shared_ptr<AudioClip> Synth::SongClip(std::string name, std::string scorePath) {
    return AudioClip::Deferred(std::move(name), [path = std::move(scorePath)](PcmData& out, std::stop_token) {
        Score score;
        std::string error = LoadScoreFile(path, score);
        if (error.empty()) {
            out = RenderScore(score);
        }
        return error;
    });
}

void Synth::RenderDrum(Drum drum, float velocity, float left, float right, std::uint32_t seed, float* out,
                       std::int64_t begin, std::int64_t end, std::int64_t start) {
    Noise noise(seed);
    Biquad filter;
    float seconds = 0.3f;
    switch (drum) {
    case Drum::Kick:
        seconds = 0.45f;
        break;
    case Drum::Snare:
        filter.Set(Biquad::Kind::Highpass, 1800, 0.7f);
        seconds = 0.3f;
        break;
    case Drum::Hat:
        filter.Set(Biquad::Kind::Highpass, 7000, 0.8f);
        seconds = 0.08f;
        break;
    case Drum::OpenHat:
        filter.Set(Biquad::Kind::Highpass, 6500, 0.8f);
        seconds = 0.45f;
        break;
    }
    const std::int64_t stop = std::min(end, start + std::int64_t(seconds * AudioSampleRate));
    if (stop <= begin) {
        return;
    }
    // Exponential decays as per-frame factors: exp(-t / tau) = k^frames with k = exp(-1 / (tau rate)).
    auto factor = [](float tau) { return std::exp(-1.0f / (tau * AudioSampleRate)); };
    float slow = 1, fast = 1, sweep = 1;
    const float slowK = factor(drum == Drum::Kick    ? 0.22f
                               : drum == Drum::Snare ? 0.09f
                               : drum == Drum::Hat   ? 0.018f
                                                     : 0.14f);
    const float fastK = factor(drum == Drum::Kick ? 0.002f : 0.05f);
    const float sweepK = factor(0.035f);
    float phase = 0;
    for (std::int64_t f = start; f < stop; ++f) {
        float s = 0;
        switch (drum) {
        case Drum::Kick: {
            // A sine whose pitch falls fast from 160 to 45 Hz, with a short click on top.
            phase += (45.0f + 115.0f * sweep) / AudioSampleRate;
            phase -= float(int(phase));
            s = SineOf(phase) * slow + noise.Next() * 0.3f * fast;
            break;
        }
        case Drum::Snare:
            phase += 185.0f / AudioSampleRate;
            phase -= float(int(phase));
            s = 0.45f * SineOf(phase) * fast + 0.7f * filter.Process(noise.Next()) * slow;
            break;
        case Drum::Hat:
            s = 0.5f * filter.Process(noise.Next()) * slow;
            break;
        case Drum::OpenHat:
            s = 0.4f * filter.Process(noise.Next()) * slow;
            break;
        }
        slow *= slowK;
        fast *= fastK;
        sweep *= sweepK;
        if (f >= begin) {
            s *= velocity;
            out[2 * f] += s * left;
            out[2 * f + 1] += s * right;
        }
    }
}

} // namespace engine
