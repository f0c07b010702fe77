/*
 * Keeps a ring of recent stereo frames and turns the newest of them into a magnitude spectrum.
 * Push stores the samples, then publishes the running frame count with a release store;
 * GetSpectrumData loads that count with acquire, so the samples below it are visible before they
 * are windowed. Calls to GetSpectrumData must not overlap, since they share the mutable window and
 * scratch buffers.
 */
#include "engine/audio/SpectrumAnalyzer.h"

#include "engine/audio/Fft.h"
#include "engine/base/Assert.h"

#include <cmath>
#include <numbers>

namespace engine {

void SpectrumAnalyzer::Push(const float* interleaved, int frames) {
    std::uint64_t at = written.load(std::memory_order_relaxed);
    for (int i = 0; i < frames; ++i, ++at) {
        // The mask acts as a modulo because HistoryFrames is a power of two: frame 8195 goes to
        // slot 3.
        const std::size_t slot = at & (HistoryFrames - 1);
        history[0][slot].store(interleaved[2 * i], std::memory_order_relaxed);
        history[1][slot].store(interleaved[2 * i + 1], std::memory_order_relaxed);
    }
    written.store(at, std::memory_order_release);
}

void SpectrumAnalyzer::GetSpectrumData(std::span<float> out, int channel) const {
    const std::size_t bins = out.size();
    ENGINE_ASSERT(bins >= MinBins && bins <= MaxBins && (bins & (bins - 1)) == 0,
                  "GetSpectrumData takes a power-of-two count of bins from 64 to 4096 (128 is usual)");
    ENGINE_ASSERT(channel == 0 || channel == 1, "GetSpectrumData channel is 0 (left) or 1 (right)");
    // At MaxBins this is 8192 frames, the whole history, so raising MaxBins needs a larger
    // HistoryFrames.
    const std::size_t n = bins * 2;
    if (window.size() != n) {
        window.resize(n);
        // 4-term Blackman-Harris: side lobes below -92 dB, so a loud bass does not smear upward.
        constexpr double a0 = 0.35875, a1 = 0.48829, a2 = 0.14128, a3 = 0.01168;
        for (std::size_t i = 0; i < n; ++i) {
            const double x = 2.0 * std::numbers::pi * double(i) / double(n - 1);
            window[i] = float(a0 - a1 * std::cos(x) + a2 * std::cos(2 * x) - a3 * std::cos(3 * x));
        }
    }
    scratch.resize(n);
    const std::uint64_t end = written.load(std::memory_order_acquire);
    float windowSum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // With end = 100 and n = 256, i = 0 gives a huge value that fails the test below and reads
        // as silence; i = 156 gives frame 0.
        const std::uint64_t frame = end - n + i; // wraps below zero before enough has played
        const float sample =
            frame < end ? history[channel][frame & (HistoryFrames - 1)].load(std::memory_order_relaxed)
                        : 0.0f;
        scratch[i] = {sample * window[i], 0.0f};
        windowSum += window[i];
    }
    Fft(scratch);
    for (std::size_t k = 0; k < bins; ++k) {
        out[k] = std::abs(scratch[k]) / windowSum;
    }
}

} // namespace engine
