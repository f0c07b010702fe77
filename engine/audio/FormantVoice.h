#pragma once

#include "engine/audio/AudioClip.h"

#include <initializer_list>

namespace engine::synth {

/// One point of a spoken word: at `time` seconds the vocal tract has formants f1..f3 (Hz), the
/// voice sounds at `voiced` (0..1) and a breath or burst of noise at `noise` (0..1), high-passed
/// at `noiseHz`. Between points everything moves linearly.
struct VoiceKey {
    float time;
    float f1, f2, f3;
    float voiced;
    float noise;
    float noiseHz = 3000;
};

/// Sings a word: a band-limited glottal buzz at `pitchHz` (falling by `pitchFall` of itself
/// over the word, with a little vibrato) through three formant band-pass filters, plus noise for
/// the consonants. Adds into mono `out` from frame 0; `out` sets the length.
void SingWord(std::initializer_list<VoiceKey> keys, float pitchHz, float pitchFall, PcmData& out);

} // namespace engine::synth
