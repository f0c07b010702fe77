// Mixer cost per device buffer, against the buffer's real duration (1024 frames = 21.3 ms at
// 48000 Hz; the bar is 5 %). Also the synthesizer's time for the 2-minute sample song.
// Not wired into CMake yet: link with engine_audio and benchmark::benchmark_main.

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/object/World.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace engine;

static void BM_MixerRender8Sources(benchmark::State& state) {
    constexpr int Frames = 1024;
    World world;
    AudioMixer& mixer = world.Service<AudioMixer>();
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (int i = 0; i < 8; ++i) {
        PcmData pcm;
        pcm.channels = i % 2 ? 1 : 2; // half mono, half stereo
        pcm.samples.resize(std::size_t(AudioSampleRate) * 10 * std::size_t(pcm.channels));
        for (std::size_t s = 0; s < pcm.samples.size(); ++s) {
            pcm.samples[s] = 0.1f * std::sin(float(s) * 0.01f * float(i + 1));
        }
        clips.push_back(AudioClip::FromPcm("clip", std::move(pcm)));
        AudioSource& source = world.CreateObject("Source").AddComponent<AudioSource>();
        source.SetClip(clips.back());
        source.SetLoop(true);
        source.SetVolume(0.5f + 0.05f * float(i));
        source.SetPanStereo(float(i) / 8 - 0.5f);
        source.Play();
    }
    mixer.Publish();
    std::vector<float> out(Frames * 2);
    for (auto _ : state) {
        mixer.Render(out.data(), Frames);
        benchmark::DoNotOptimize(out.data());
    }
    const double bufferSeconds = double(Frames) / AudioSampleRate;
    state.counters["buffer_ms"] = bufferSeconds * 1e3;
    // Fraction of the buffer's duration spent mixing it: elapsed / (iterations x buffer seconds).
    state.counters["ratio"] = benchmark::Counter(double(state.iterations()) * bufferSeconds,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixerRender8Sources);

#ifdef LANEFIRE_SOURCE_DIR
static void BM_SynthRenderSampleSong(benchmark::State& state) {
    Score score;
    if (!LoadScoreFile(std::string(LANEFIRE_SOURCE_DIR) + "/engine/audio/tests/data/sample_song.json", score)
             .empty()) {
        state.SkipWithError("sample song did not load");
        return;
    }
    for (auto _ : state) {
        PcmData pcm = Synth::RenderScore(score);
        benchmark::DoNotOptimize(pcm.samples.data());
    }
    state.counters["song_s"] = score.lengthBeats * score.SecondsPerBeat();
}
BENCHMARK(BM_SynthRenderSampleSong)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif
