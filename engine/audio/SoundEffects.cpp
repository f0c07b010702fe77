#include "engine/audio/FormantVoice.h"
#include "engine/audio/Synth.h"
#include "engine/audio/SynthParts.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

using namespace synth;

namespace {

PcmData Silence(float seconds) {
    PcmData pcm;
    pcm.channels = 1;
    pcm.samples.assign(std::size_t(seconds * AudioSampleRate), 0.0f);
    return pcm;
}

// A plucked tone: `shape` at `midi`, `at` seconds in, decaying with time constant `tau`.
void Pluck(PcmData& pcm, Oscillator::Shape shape, float midi, float at, float seconds, float tau, float level,
           float lowpass = 0) {
    Oscillator osc(shape);
    Biquad lp;
    if (lowpass > 0) {
        lp.Set(Biquad::Kind::Lowpass, lowpass, 0.8f);
    }
    const float hz = NoteHz(midi);
    const auto start = std::size_t(at * AudioSampleRate);
    const auto count = std::min(std::size_t(seconds * AudioSampleRate),
                                pcm.samples.size() - std::min(start, pcm.samples.size()));
    for (std::size_t i = 0; i < count; ++i) {
        const float t = float(i) / AudioSampleRate;
        const float attack = std::min(1.0f, t / 0.004f); // no click at the onset
        float s = osc.Next(hz);
        if (lowpass > 0) {
            s = lp.Process(s);
        }
        pcm.samples[start + i] += s * level * attack * std::exp(-t / tau);
    }
}

// A tone whose pitch slides from `fromHz` to `toHz` exponentially, with a noise burst under it.
void Zap(PcmData& pcm, Oscillator::Shape shape, float fromHz, float toHz, float seconds, float level,
         float noiseLevel, float noiseHz, std::uint32_t seed) {
    Oscillator osc(shape);
    Noise noise(seed);
    Biquad nf;
    nf.Set(Biquad::Kind::Lowpass, noiseHz, 0.7f);
    const auto count = std::min(std::size_t(seconds * AudioSampleRate), pcm.samples.size());
    for (std::size_t i = 0; i < count; ++i) {
        const float u = float(i) / float(count);
        const float hz = fromHz * std::pow(toHz / fromHz, u);
        const float env = std::min(1.0f, u * 200.0f) * (1.0f - u) * (1.0f - u);
        pcm.samples[i] +=
            level * env * osc.Next(hz) + noiseLevel * env * (1.0f - u) * nf.Process(noise.Next());
    }
}

// A noise click high-passed at `hz`, `at` seconds in.
void Click(PcmData& pcm, float at, float seconds, float hz, float level, std::uint32_t seed) {
    Noise noise(seed);
    Biquad hp;
    hp.Set(Biquad::Kind::Bandpass, hz, 1.2f);
    const auto start = std::size_t(at * AudioSampleRate);
    const auto count = std::size_t(seconds * AudioSampleRate);
    for (std::size_t i = 0; i < count && start + i < pcm.samples.size(); ++i) {
        const float t = float(i) / AudioSampleRate;
        pcm.samples[start + i] += level * hp.Process(noise.Next()) * std::exp(-t / (seconds / 4));
    }
}

// Vowel formants of an adult voice, Hz.
struct Vowel {
    float f1, f2, f3;
};
constexpr Vowel EE{280, 2250, 2900}, R{320, 1100, 1500}, OO{310, 870, 2250}, UH{620, 1200, 2550},
    N{260, 1600, 2600}, OH{480, 880, 2600}, OU{360, 900, 2400};

VoiceKey At(float t, Vowel v, float voiced, float noise = 0, float noiseHz = 3000) {
    return {t, v.f1, v.f2, v.f3, voiced, noise, noiseHz};
}

// The countdown is sung: three, two, one on D4, then "go" a fourth above (G4), held longer.
constexpr float CountPitch = 293.66f;
constexpr float GoPitch = 392.0f;

PcmData Word(std::string_view name) {
    if (name == "three") { // "th" hiss, an r glide, then a long "ee"
        PcmData pcm = Silence(0.6f);
        SingWord({At(0.00f, R, 0.0f, 0.8f, 4500), At(0.07f, R, 0.0f, 0.6f, 4500), At(0.10f, R, 0.9f, 0.0f),
                  At(0.18f, EE, 1.0f), At(0.45f, EE, 0.8f), At(0.6f, EE, 0.0f)},
                 CountPitch, 0.04f, pcm);
        return pcm;
    }
    if (name == "two") { // a sharp "t" burst into "oo"
        PcmData pcm = Silence(0.55f);
        SingWord({At(0.00f, OO, 0.0f, 1.0f, 3500), At(0.03f, OO, 0.0f, 0.2f, 3500), At(0.05f, OO, 1.0f),
                  At(0.40f, OO, 0.8f), At(0.55f, OO, 0.0f)},
                 CountPitch, 0.04f, pcm);
        return pcm;
    }
    if (name == "one") { // "w" from "oo" into "uh", closing on a nasal "n"
        PcmData pcm = Silence(0.6f);
        SingWord({At(0.00f, OO, 0.0f), At(0.04f, OO, 0.9f), At(0.16f, UH, 1.0f), At(0.36f, UH, 1.0f),
                  At(0.44f, N, 0.5f), At(0.6f, N, 0.0f)},
                 CountPitch, 0.05f, pcm);
        return pcm;
    }
    // "go": a soft "g" burst, then "oh" gliding to "oo", held and rising a little at the start.
    PcmData pcm = Silence(0.85f);
    SingWord({At(0.00f, OH, 0.0f, 0.9f, 1500), At(0.02f, OH, 0.3f, 0.0f), At(0.06f, OH, 1.0f),
              At(0.50f, OH, 1.0f), At(0.70f, OU, 0.8f), At(0.85f, OU, 0.0f)},
             GoPitch, -0.02f, pcm);
    return pcm;
}

// Keeps a preset clear of clipping with headroom: peaks land at 0.8 of full scale.
void Normalize(PcmData& pcm) {
    float peak = 0;
    for (float s : pcm.samples) {
        peak = std::max(peak, std::abs(s));
    }
    if (peak > 0) {
        for (float& s : pcm.samples) {
            s *= 0.8f / peak;
        }
    }
}

constexpr std::array<std::string_view, 16> Names = {
    "confirm", "touch", "gameover", "win",   "three",      "two",     "one",     "go",
    "reload",  "shot1", "shot2",    "shot3", "hitperfect", "hitgood", "hitmiss", "holdtick"};

} // namespace

std::span<const std::string_view> Synth::EffectNames() {
    return Names;
}

std::optional<PcmData> Synth::RenderEffect(std::string_view name) {
    using S = Oscillator::Shape;
    PcmData pcm;
    if (name == "confirm") { // two bright rising notes
        pcm = Silence(0.35f);
        Pluck(pcm, S::Square, 88, 0.0f, 0.12f, 0.05f, 0.4f, 6000);
        Pluck(pcm, S::Square, 95, 0.07f, 0.28f, 0.09f, 0.4f, 6000);
        Pluck(pcm, S::Sine, 107, 0.07f, 0.28f, 0.07f, 0.2f);
    } else if (name == "touch") { // a short soft blip
        pcm = Silence(0.08f);
        Zap(pcm, S::Sine, 900, 1400, 0.07f, 0.8f, 0.0f, 1000, 1);
    } else if (name == "gameover") { // a slow, falling minor line on a dull saw
        pcm = Silence(1.9f);
        const float line[] = {67, 63, 62, 60};
        for (int i = 0; i < 4; ++i) {
            Pluck(pcm, S::Saw, line[i], 0.28f * float(i), i == 3 ? 1.0f : 0.4f, i == 3 ? 0.45f : 0.2f, 0.35f,
                  1400);
        }
        Pluck(pcm, S::Triangle, 48, 0.84f, 1.05f, 0.5f, 0.5f);
    } else if (name == "win") { // a fast major arpeggio landing on a held chord
        pcm = Silence(1.6f);
        const float up[] = {72, 76, 79, 84};
        for (int i = 0; i < 4; ++i) {
            Pluck(pcm, S::Square, up[i], 0.09f * float(i), 0.3f, 0.12f, 0.3f, 5000);
        }
        for (float n : {72.0f, 76.0f, 79.0f, 84.0f}) {
            Pluck(pcm, S::Saw, n, 0.36f, 1.24f, 0.45f, 0.18f, 3500);
        }
    } else if (name == "three" || name == "two" || name == "one" || name == "go") {
        pcm = Word(name);
    } else if (name == "reload") { // click, slide, clack
        pcm = Silence(0.4f);
        Click(pcm, 0.0f, 0.02f, 3200, 1.0f, 11);
        Click(pcm, 0.06f, 0.12f, 1800, 0.4f, 12);
        Click(pcm, 0.22f, 0.05f, 900, 1.0f, 13);
        Pluck(pcm, S::Sine, 43, 0.22f, 0.12f, 0.03f, 0.6f);
    } else if (name == "shot1") { // a light laser
        pcm = Silence(0.18f);
        Zap(pcm, S::Square, 1800, 220, 0.18f, 0.5f, 0.3f, 6000, 21);
    } else if (name == "shot2") { // a heavy thump with a roar of noise
        pcm = Silence(0.32f);
        Zap(pcm, S::Sine, 140, 40, 0.32f, 0.9f, 0.8f, 2500, 22);
    } else if (name == "shot3") { // a quick double tap
        pcm = Silence(0.22f);
        Zap(pcm, S::Saw, 2600, 600, 0.1f, 0.4f, 0.5f, 8000, 23);
        Click(pcm, 0.1f, 0.1f, 2400, 0.8f, 24);
    } else if (name == "hitperfect") { // a bright bell: a fifth over a high octave, quick and clean
        pcm = Silence(0.16f);
        Pluck(pcm, S::Sine, 96, 0.0f, 0.16f, 0.045f, 0.6f);
        Pluck(pcm, S::Sine, 103, 0.0f, 0.12f, 0.03f, 0.3f);
        Pluck(pcm, S::Triangle, 84, 0.0f, 0.16f, 0.04f, 0.35f);
        Click(pcm, 0.0f, 0.01f, 6000, 0.3f, 31);
    } else if (name == "hitgood") { // a softer, lower wooden knock
        pcm = Silence(0.13f);
        Pluck(pcm, S::Triangle, 79, 0.0f, 0.13f, 0.035f, 0.7f, 3000);
        Pluck(pcm, S::Sine, 67, 0.0f, 0.13f, 0.04f, 0.4f);
        Click(pcm, 0.0f, 0.008f, 2500, 0.25f, 32);
    } else if (name == "hitmiss") { // a dull falling buzz
        pcm = Silence(0.22f);
        Zap(pcm, S::Saw, 220, 70, 0.22f, 0.6f, 0.3f, 900, 33);
    } else if (name == "holdtick") { // a tiny high click, played quietly under a held note
        pcm = Silence(0.05f);
        Pluck(pcm, S::Sine, 100, 0.0f, 0.05f, 0.008f, 0.8f);
    } else {
        return std::nullopt;
    }
    Normalize(pcm);
    return pcm;
}

std::shared_ptr<AudioClip> Synth::EffectClip(std::string_view name) {
    if (std::find(Names.begin(), Names.end(), name) == Names.end()) {
        Log::Error("synth: no sound effect preset named '" + std::string(name) + "'");
        return nullptr;
    }
    // Rendered on a worker, so building the effects does not hold up start-up; a look at the
    // clip before it is done sees it loading (or waits, when loads are awaited on look).
    auto clip = AudioClip::Deferred(std::string(name), [preset = std::string(name)](Pcm16& out, StopToken) {
        auto pcm = RenderEffect(preset);
        if (!pcm) {
            return "no sound effect preset named '" + preset + "'";
        }
        out = Pcm16::From(*pcm);
        return std::string();
    });
    clip->LoadAudioData();
    return clip;
}

} // namespace engine
