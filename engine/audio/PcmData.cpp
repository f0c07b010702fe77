#include "engine/audio/PcmData.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::int16_t Pcm16::Quantize(float s) {
    if (std::isnan(s)) {
        return 0;
    }
    // Clamped first so the product stays finite; times 32768 is exact (a power of two), and so is
    // its fraction below: rounding by hand is exact and, unlike lround, needs no library call.
    const float x = std::clamp(s, -1.0f, 1.0f) * 32768.0f;
    int whole = int(x);
    const float fraction = x - float(whole);
    whole += fraction >= 0.5f ? 1 : fraction <= -0.5f ? -1 : 0;
    return std::int16_t(std::min(whole, 32767));
}

Pcm16 Pcm16::From(const PcmData& pcm) {
    Pcm16 out;
    out.channels = pcm.channels;
    out.samples.resize(pcm.samples.size());
    std::transform(pcm.samples.begin(), pcm.samples.end(), out.samples.begin(), Quantize);
    return out;
}

PcmData Pcm16::ToFloat() const {
    PcmData out;
    out.channels = channels;
    out.samples.resize(samples.size());
    std::transform(samples.begin(), samples.end(), out.samples.begin(),
                   [](std::int16_t s) { return float(s) * Step; });
    return out;
}

} // namespace engine
