/*
 * Builds a word by filtering: a sawtooth softened by a low-pass feeds three band-passes side by
 * side, and high-passed noise is added on top. Filter settings and levels are interpolated from
 * the keys every 64 frames, while the pitch is worked out for each frame. There must be at least
 * one key, and key times must not go backwards, because the segment search only moves forward.
 */
#include "engine/audio/FormantVoice.h"

#include "engine/audio/SynthParts.h"

#include <algorithm>
#include <vector>

namespace engine::synth {

void SingWord(std::initializer_list<VoiceKey> keyList, float pitchHz, float pitchFall, PcmData& out) {
    const std::vector<VoiceKey> keys(keyList);
    const std::int64_t frames = out.Frames();
    const float duration = float(frames) / AudioSampleRate;
    Oscillator glottis(Oscillator::Shape::Saw);
    Biquad formant[3];
    Biquad hiss;
    Biquad tilt; // the glottal buzz falls off toward the treble, as a throat's does
    tilt.Set(Biquad::Kind::Lowpass, 3500, 0.6f);
    Noise noise(0x5eed1234u);
    VoiceKey now = keys.front();
    std::size_t seg = 0;
    for (std::int64_t f = 0; f < frames; ++f) {
        const float t = float(f) / AudioSampleRate;
        if ((f & 63) == 0) { // the tract moves slowly next to the buzz: refresh every 64 frames
            while (seg + 1 < keys.size() && keys[seg + 1].time <= t) {
                ++seg;
            }
            const VoiceKey& a = keys[seg];
            // On the last key both ends are the same key, so u is 0 and its shape holds to the
            // end.
            const VoiceKey& b = keys[std::min(seg + 1, keys.size() - 1)];
            // Keys at 0.1 and 0.3 seconds read at 0.15 give u = 0.25; keys at equal times would
            // divide by zero, so they give 0.
            const float u = b.time > a.time ? std::clamp((t - a.time) / (b.time - a.time), 0.0f, 1.0f) : 0.0f;
            auto mix = [u](float x, float y) { return x + (y - x) * u; };
            now = {t,
                   mix(a.f1, b.f1),
                   mix(a.f2, b.f2),
                   mix(a.f3, b.f3),
                   mix(a.voiced, b.voiced),
                   mix(a.noise, b.noise),
                   mix(a.noiseHz, b.noiseHz)};
            formant[0].Set(Biquad::Kind::Bandpass, now.f1, now.f1 / 70.0f);
            formant[1].Set(Biquad::Kind::Bandpass, now.f2, now.f2 / 90.0f);
            formant[2].Set(Biquad::Kind::Bandpass, now.f3, now.f3 / 120.0f);
            hiss.Set(Biquad::Kind::Highpass, now.noiseHz, 0.7f);
        }
        // The pitch sways by up to 1.2 percent, fading in over the first quarter second.
        const float vibrato = 1.0f + 0.012f * SineOf(std::fmod(5.5f * t, 1.0f)) * std::min(1.0f, t * 4.0f);
        const float hz = pitchHz * (1.0f - pitchFall * t / duration) * vibrato;
        const float buzz = tilt.Process(glottis.Next(hz)) * now.voiced;
        const float voiced = formant[0].Process(buzz) * 1.0f + formant[1].Process(buzz) * 0.6f +
                             formant[2].Process(buzz) * 0.3f;
        const float breath = hiss.Process(noise.Next()) * now.noise;
        out.samples[std::size_t(f)] += 1.6f * voiced + 0.35f * breath;
    }
}

} // namespace engine::synth
