#include "app/BenchFigures.h"

#include "engine/app/Bench.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/backend/sdl/video/SdlVideo.h"
#include "engine/object/World.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/gallery/Gallery.h"

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace lanefire {
namespace {
using Clock = std::chrono::steady_clock;
double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}
} // namespace

nlohmann::ordered_json MeasureSoftwareFrame(int frames) {
    nlohmann::ordered_json figure{{"name", "render_frame"}};
    engine::SdlVideoOptions options;
    options.headless = true;
    std::string error;
    auto video = engine::SdlVideo::Create(options, error);
    if (!video) {
        figure["error"] = error;
        return figure;
    }
    std::vector<double> times;
    {
        engine::World world;
        auto& renderer = world.Service<engine::SceneRenderer>();
        renderer.Attach(&video->Device(), &video->Fonts());
        engine::BuildBusyFrame(world);
        for (int i = 0; i < frames; ++i) {
            const auto start = Clock::now();
            renderer.Render();
            video->Present();
            times.push_back(MillisecondsSince(start));
        }
        renderer.Attach(nullptr, nullptr);
    }
    const engine::Percentiles p = engine::PercentilesOf(times);
    figure["frames"] = frames;
    figure["p50_ms"] = p.p50;
    figure["p99_ms"] = p.p99;
    figure["budget_ms"] = 1000.0 / 60;
    figure["bar_p99_ms"] = 1000.0 / 60 / 2;
    return figure;
}

nlohmann::ordered_json MeasureMixerBuffer(int buffers) {
    constexpr int frames = 1024;
    constexpr int sources = 8;
    engine::World world;
    engine::AudioMixer& mixer = world.Service<engine::AudioMixer>();
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    for (int i = 0; i < sources; ++i) {
        engine::PcmData pcm;
        pcm.channels = i % 2 ? 1 : 2;
        pcm.samples.resize(std::size_t(engine::AudioSampleRate) * 10 * std::size_t(pcm.channels));
        for (std::size_t s = 0; s < pcm.samples.size(); ++s) {
            pcm.samples[s] = 0.1f * std::sin(float(s) * 0.01f * float(i + 1));
        }
        clips.push_back(engine::AudioClip::FromPcm("bench", std::move(pcm)));
        auto& source = world.CreateObject("Source").AddComponent<engine::AudioSource>();
        source.SetClip(clips.back());
        source.SetLoop(true);
        source.Play();
    }
    mixer.Publish();
    std::vector<float> out(frames * 2);
    std::vector<double> times;
    for (int i = 0; i < buffers; ++i) {
        const auto start = Clock::now();
        mixer.Render(out.data(), frames);
        times.push_back(MillisecondsSince(start));
    }
    const engine::Percentiles p = engine::PercentilesOf(times);
    const double bufferMs = 1000.0 * frames / engine::AudioSampleRate;
    return {{"name", "mixer_buffer"}, {"sources", sources}, {"buffer_ms", bufferMs},
            {"p50_ms", p.p50},        {"p99_ms", p.p99},    {"ratio_p99", p.p99 / bufferMs},
            {"bar_ratio", 0.05}};
}

} // namespace lanefire
