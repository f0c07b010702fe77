#include "engine/audio/Synth.h"

#include "engine/audio/SynthParts.h"
#include "engine/base/Task.h"

#include <algorithm>
#include <atomic>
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
// `out` holds frames [begin, end).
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
            out[2 * (f - begin)] += s * left;
            out[2 * (f - begin) + 1] += s * right;
        }
    }
}

std::uint32_t Seed(std::size_t track, std::size_t index) {
    return std::uint32_t(track * 7919u + index * 104729u + 1u);
}

// Renders frames [begin, end) into `out`, which holds just those: every note and hit that sounds
// there, in score order, so each sample sums the same values in the same order whichever window
// it falls in.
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

constexpr float Ceiling = 0.95f;

std::int64_t FramesOf(const Score& score) {
    return std::int64_t(std::llround(score.lengthBeats * score.SecondsPerBeat() * AudioSampleRate));
}

// Runs `part(begin, end)` over up to 8 windows of the timeline, each on its own thread, and waits.
template <class Part> void InWindows(std::int64_t frames, Part part) {
    const int windows = int(std::clamp<std::int64_t>(frames / (AudioSampleRate * 4), 1, 8));
    std::vector<Task> workers;
    for (int w = 1; w < windows; ++w) {
        workers.emplace_back([&, w](StopToken) { part(frames * w / windows, frames * (w + 1) / windows); });
    }
    part(0, frames / windows);
    for (Task& worker : workers) {
        worker.Join(); // without threads each window is rendered here, one after the other
    }
}

// Renders frames [begin, end) half a second at a time into one small buffer, and hands each
// piece, already at the score's volume, to `use(samples, firstFrame, frameCount)`. Each of the
// eight windows holds one such buffer while it renders (at two seconds they took 6 MB together,
// at the end of a match, where a jingle renders while the results are built).
template <class Use> void InPieces(const Score& score, std::int64_t begin, std::int64_t end, Use use) {
    constexpr std::int64_t Piece = AudioSampleRate / 2;
    std::vector<float> buffer(std::size_t(std::min(Piece, std::max<std::int64_t>(end - begin, 0))) * 2);
    for (std::int64_t at = begin; at < end; at += Piece) {
        const std::int64_t count = std::min(Piece, end - at);
        std::fill(buffer.begin(), buffer.end(), 0.0f);
        RenderWindow(score, buffer.data(), at, at + count);
        for (std::int64_t i = 0; i < 2 * count; ++i) {
            buffer[std::size_t(i)] *= score.volume;
        }
        use(buffer.data(), at, count);
    }
}

} // namespace

PcmData Synth::RenderScore(const Score& score) {
    const std::int64_t frames = FramesOf(score);
    PcmData pcm;
    pcm.channels = 2;
    pcm.samples.assign(std::size_t(frames) * 2, 0.0f);
    float* out = pcm.samples.data();
    // Each window writes only its own frames.
    InWindows(frames, [&](std::int64_t begin, std::int64_t end) {
        RenderWindow(score, out + 2 * begin, begin, end);
    });
    float peak = 0;
    for (float& s : pcm.samples) {
        s *= score.volume;
        peak = std::max(peak, std::abs(s));
    }
    if (peak > Ceiling) {
        const float scale = Ceiling / peak;
        for (float& s : pcm.samples) {
            s *= scale;
        }
    }
    return pcm;
}

Pcm16 Synth::RenderScorePcm16(const Score& score) {
    const std::int64_t frames = FramesOf(score);
    // The scale needs the peak of the whole song. The first pass keeps the samples as they are
    // while it finds the peak; only a song that goes over the ceiling is rendered a second time,
    // scaled (holding it whole in float instead would take twice the memory of the result).
    Pcm16 pcm;
    pcm.channels = 2;
    pcm.samples.resize(std::size_t(frames) * 2);
    std::atomic<float> peak{0};
    InWindows(frames, [&](std::int64_t begin, std::int64_t end) {
        float mine = 0;
        InPieces(score, begin, end, [&](const float* s, std::int64_t first, std::int64_t count) {
            std::int16_t* out = pcm.samples.data() + 2 * first;
            for (std::int64_t i = 0; i < 2 * count; ++i) {
                mine = std::max(mine, std::abs(s[i]));
                out[i] = Pcm16::Quantize(s[i]);
            }
        });
        for (float seen = peak.load(); mine > seen && !peak.compare_exchange_weak(seen, mine);) {
        }
    });
    if (peak.load() <= Ceiling) {
        return pcm;
    }
    // The same float operations as RenderScore, so the samples are its samples quantized.
    const float scale = Ceiling / peak.load();
    InWindows(frames, [&](std::int64_t begin, std::int64_t end) {
        InPieces(score, begin, end, [&](const float* s, std::int64_t first, std::int64_t count) {
            std::int16_t* out = pcm.samples.data() + 2 * first;
            for (std::int64_t i = 0; i < 2 * count; ++i) {
                out[i] = Pcm16::Quantize(s[i] * scale);
            }
        });
    });
    return pcm;
}

namespace {
struct EarlySong {
    std::string name;
    std::string scorePath;
    std::shared_ptr<AudioClip> clip;
};
std::optional<EarlySong> earlySong; // main thread
} // namespace

void Synth::StartSongEarly(std::string name, std::string scorePath) {
    earlySong.reset();
    std::shared_ptr<AudioClip> clip = SongClip(name, scorePath);
    clip->LoadAudioData();
    earlySong = EarlySong{std::move(name), std::move(scorePath), std::move(clip)};
}

std::shared_ptr<AudioClip> Synth::SongClip(std::string name, std::string scorePath) {
    if (earlySong && earlySong->name == name && earlySong->scorePath == scorePath) {
        std::shared_ptr<AudioClip> early = std::move(earlySong->clip);
        earlySong.reset();
        return early;
    }
    return AudioClip::Deferred(std::move(name), [path = std::move(scorePath)](Pcm16& out, StopToken) {
        Score score;
        std::string error = LoadScoreFile(path, score);
        if (error.empty()) {
            out = RenderScorePcm16(score);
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
            out[2 * (f - begin)] += s * left;
            out[2 * (f - begin) + 1] += s * right;
        }
    }
}

} // namespace engine
