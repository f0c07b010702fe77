// The time-stretchers' cost: 30 s of stereo sound (a click every 0.25-0.5 s over a steady tone,
// as a song has beats over its music) stretched to each practice speed, against the sound's own
// 30 s. SoundTouch is the browser build's stretcher (cut at every start it finds); the build's own
// is Rubber Band on the desktop.

#include "engine/audio/AudioFormat.h"
#include "engine/audio/PcmFile.h"
#include "engine/audio/TimeStretch.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace engine;

namespace {

// Built on the first call and kept, so both stretchers are measured on the same input.
const ClipSamples& Song() {
    static const ClipSamples song = [] {
        Pcm16 pcm;
        pcm.channels = 2;
        const auto frames = static_cast<std::size_t>(30 * AudioSampleRate);
        pcm.samples.resize(frames * 2);
        for (std::size_t f = 0; f < frames; ++f) {
            const double t = double(f) / AudioSampleRate;
            pcm.samples[f * 2] = pcm.samples[f * 2 + 1] =
                static_cast<std::int16_t>(2000 * std::sin(2 * M_PI * 220.0 * t));
        }
        double gap = 0.25;
        // The step uses the current gap before it grows, so the first clicks fall at 0.1, 0.35,
        // 0.65 and 1.0 s. Gaps of 0.25 s or more exceed the 60 ms minimum part, so neighbouring
        // clicks can each get a cut. Stopping before 29.9 s leaves room for the last click's 20
        // ms.
        for (double t = 0.1; t < 29.9; t += gap, gap = gap < 0.5 ? gap + 0.05 : 0.25) {
            const auto start = static_cast<std::size_t>(t * AudioSampleRate);
            for (std::size_t i = 0; i < AudioSampleRate / 50; ++i) {
                // A click peaks below 12000 and the tone at 2000, so their sum stays under 14000
                // and fits 16 bits.
                const auto v =
                    static_cast<std::int16_t>(12000 * std::exp(-double(i) / 300.0) *
                                              std::sin(2 * M_PI * 1500.0 * double(i) / AudioSampleRate));
                pcm.samples[(start + i) * 2] = static_cast<std::int16_t>(pcm.samples[(start + i) * 2] + v);
                // Both channels held the same tone, so copying the left sum keeps them equal.
                pcm.samples[(start + i) * 2 + 1] = pcm.samples[(start + i) * 2];
            }
        }
        return ClipSamples(std::move(pcm));
    }();
    return song;
}

// The stretcher is a template argument, so one loop serves both. A call through it has no default
// arguments, hence the explicit empty stop token.
template <std::string (*Stretch)(const ClipSamples&, double, ClipSamplesBuilder&,
                                 const std::filesystem::path&, StopToken)>
void BM_Stretch30s(benchmark::State& state) {
    const double speed = double(state.range(0)) / 100.0;
    for (auto _ : state) {
        // A fresh builder for each iteration, since the stretch begins its output itself.
        ClipSamplesBuilder builder;
        std::string problem = Stretch(Song(), speed, builder, {}, {});
        std::string error;
        auto out = builder.Finish(error);
        // The stretcher's own text is preferred, as Finish may fail merely because the stretch
        // stopped early.
        if (!problem.empty() || !out) {
            state.SkipWithError(problem.empty() ? error.c_str() : problem.c_str());
            break;
        }
        benchmark::DoNotOptimize(out);
    }
    state.counters["speed"] = speed;
}

// Arguments are whole numbers, so speeds are given in percent: 50 becomes 0.5, which makes 60 s of
// output from the 30 s song.
void Speeds(benchmark::internal::Benchmark* b) {
    for (int percent : {50, 75, 125, 150}) {
        b->Arg(percent);
    }
    b->Unit(benchmark::kMillisecond);
}

// Asks first, so a build without this stretcher reports why it skipped instead of timing a stub
// that returns an error.
void BM_SoundTouch30s(benchmark::State& state) {
    if (!CanSoundTouchStretch()) {
        state.SkipWithError("built without SoundTouch");
        return;
    }
    BM_Stretch30s<&SoundTouchStretch>(state);
}
BENCHMARK(BM_SoundTouch30s)->Apply(Speeds);

// Times whatever TimeStretch resolves to; where that forwards to SoundTouch, this measures the
// same stretcher as the benchmark above.
void BM_BuildsOwnStretcher30s(benchmark::State& state) {
    if (!CanTimeStretch()) {
        state.SkipWithError("built without a time-stretcher");
        return;
    }
    BM_Stretch30s<&TimeStretch>(state);
}
BENCHMARK(BM_BuildsOwnStretcher30s)->Apply(Speeds);

} // namespace
