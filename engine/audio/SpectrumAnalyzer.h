#pragma once

#include <atomic>
#include <complex>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

/// The spectrum of what the listener hears. The audio side appends every output buffer to a
/// history of the last HistoryFrames frames (plain atomics, so it neither locks nor races);
/// the main thread reads the newest 2 × bins frames of one channel, applies a 4-term
/// Blackman-Harris window and an FFT, and returns bins 0..bins-1.
///
/// Scale: bin k is |X[k]| / sum(window), so a sine of amplitude A centred on bin k reads A / 2
/// there (the other half sits in the mirrored negative frequency). Bin k is centred on
/// k × 48000 / (2 × bins) Hz: 187.5 Hz apart for 128 bins.
class SpectrumAnalyzer {
public:
    static constexpr int HistoryFrames = 8192;
    static constexpr int MinBins = 64;
    static constexpr int MaxBins = 4096;

    /// Audio side: appends interleaved stereo frames.
    void Push(const float* interleaved, int frames);

    /// Main thread: fills `out` (a power of two between 64 and 4096 values) from `channel`
    /// (0 left, 1 right). Before enough sound has played the missing past counts as silence.
    void GetSpectrumData(std::span<float> out, int channel) const;

private:
    std::atomic<float> history[2][HistoryFrames] = {};
    std::atomic<std::uint64_t> written{0};
    // Main-thread scratch, kept so a per-frame call does not allocate once warmed up.
    mutable std::vector<std::complex<float>> scratch;
    mutable std::vector<float> window;
};

} // namespace engine
