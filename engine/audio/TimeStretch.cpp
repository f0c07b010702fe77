#include "engine/audio/TimeStretch.h"

#include "engine/audio/AudioFormat.h"
#include "engine/audio/PcmFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#ifdef LANEFIRE_HAVE_RUBBERBAND
#include <rubberband/RubberBandStretcher.h>
#elif defined(LANEFIRE_HAVE_SOUNDTOUCH)
#include <SoundTouch.h>
#endif

namespace engine {

#if defined(LANEFIRE_HAVE_RUBBERBAND) || defined(LANEFIRE_HAVE_SOUNDTOUCH)
namespace {

// What either stretcher does first: refuse a speed out of range, begin the output.
std::string BeginStretch(const ClipSamples& in, double speed, ClipSamplesBuilder& out,
                         const std::filesystem::path& scratchFolder) {
    if (!(speed >= MinStretchSpeed && speed <= MaxStretchSpeed)) {
        return "speed " + std::to_string(speed) + " is outside " + std::to_string(MinStretchSpeed) + ".." +
               std::to_string(MaxStretchSpeed);
    }
    return out.Begin(in.channels, scratchFolder);
}

} // namespace
#endif

#ifdef LANEFIRE_HAVE_RUBBERBAND

namespace {

constexpr std::size_t Block = 4096;

// Deinterleaves frames [from, from + count) of `in` into `planes` as float.
void ReadPlanar(const ClipSamples& in, std::int64_t from, std::size_t count,
                std::vector<std::vector<float>>& planes) {
    const std::int16_t* src = in.Interleaved() + from * in.channels;
    for (std::size_t c = 0; c < planes.size(); ++c) {
        float* dst = planes[c].data();
        for (std::size_t i = 0; i < count; ++i) {
            dst[i] = float(src[i * static_cast<std::size_t>(in.channels) + c]) * Pcm16::Step;
        }
    }
}

} // namespace

bool CanTimeStretch() {
    return true;
}

std::string TimeStretch(const ClipSamples& in, double speed, ClipSamplesBuilder& out,
                        const std::filesystem::path& scratchFolder, StopToken stop) {
    if (std::string problem = BeginStretch(in, speed, out, scratchFolder); !problem.empty()) {
        return problem;
    }
    const auto channels = static_cast<std::size_t>(in.channels);
    const std::int64_t wanted = std::llround(double(in.frames) / speed);
    using RubberBand::RubberBandStretcher;
    // Offline: a study pass over the whole sound, then the stretch; R2 ("faster") keeps up with
    // long songs, no threads of its own; the stretch stays linear so the beats stay on the chart.
    RubberBandStretcher stretcher(
        static_cast<std::size_t>(AudioSampleRate), channels,
        RubberBandStretcher::OptionProcessOffline | RubberBandStretcher::OptionEngineFaster |
            RubberBandStretcher::OptionThreadingNever | RubberBandStretcher::OptionStretchPrecise,
        1.0 / speed, 1.0);
    stretcher.setExpectedInputDuration(static_cast<std::size_t>(in.frames));
    stretcher.setMaxProcessSize(Block);
    std::vector<std::vector<float>> planes(channels, std::vector<float>(Block));
    std::vector<float*> inPointers(channels);
    for (std::size_t c = 0; c < channels; ++c) {
        inPointers[c] = planes[c].data();
    }
    for (std::int64_t at = 0; at < in.frames; at += static_cast<std::int64_t>(Block)) {
        if (stop.stop_requested()) {
            return "stretching stopped";
        }
        const auto count = static_cast<std::size_t>(std::min<std::int64_t>(Block, in.frames - at));
        ReadPlanar(in, at, count, planes);
        stretcher.study(inPointers.data(), count, at + static_cast<std::int64_t>(count) >= in.frames);
        in.ReleaseBefore(at);
    }
    std::vector<std::vector<float>> made(channels, std::vector<float>(Block));
    std::vector<float*> outPointers(channels);
    for (std::size_t c = 0; c < channels; ++c) {
        outPointers[c] = made[c].data();
    }
    std::vector<float> interleaved(Block * channels);
    std::int64_t written = 0;
    const auto drain = [&]() -> bool {
        for (int ready = stretcher.available(); ready > 0; ready = stretcher.available()) {
            const std::size_t got =
                stretcher.retrieve(outPointers.data(), std::min<std::size_t>(Block, std::size_t(ready)));
            const auto keep =
                static_cast<std::size_t>(std::clamp<std::int64_t>(wanted - written, 0, std::int64_t(got)));
            for (std::size_t i = 0; i < keep; ++i) {
                for (std::size_t c = 0; c < channels; ++c) {
                    interleaved[i * channels + c] = made[c][i];
                }
            }
            if (keep > 0 && !out.AppendFloat(interleaved.data(), keep)) {
                return false;
            }
            written += static_cast<std::int64_t>(keep);
        }
        return true;
    };
    for (std::int64_t at = 0; at < in.frames; at += static_cast<std::int64_t>(Block)) {
        if (stop.stop_requested()) {
            return "stretching stopped";
        }
        const auto count = static_cast<std::size_t>(std::min<std::int64_t>(Block, in.frames - at));
        ReadPlanar(in, at, count, planes);
        stretcher.process(inPointers.data(), count, at + static_cast<std::int64_t>(count) >= in.frames);
        in.ReleaseBefore(at);
        if (!drain()) {
            std::string error;
            out.Finish(error);
            return error;
        }
    }
    // Exactly round(frames / speed): a last few frames of silence if the stretcher gave fewer.
    std::fill(interleaved.begin(), interleaved.end(), 0.0f);
    while (written < wanted) {
        const auto take = static_cast<std::size_t>(std::min<std::int64_t>(Block, wanted - written));
        if (!out.AppendFloat(interleaved.data(), take)) {
            std::string error;
            out.Finish(error);
            return error;
        }
        written += static_cast<std::int64_t>(take);
    }
    return {};
}

#elif defined(LANEFIRE_HAVE_SOUNDTOUCH)

// Where Rubber Band is not built (the browser build), SoundTouch's time-domain stretcher: the
// same contract, a linear stretch with the pitch kept, in one pass.

bool CanTimeStretch() {
    return true;
}

std::string TimeStretch(const ClipSamples& in, double speed, ClipSamplesBuilder& out,
                        const std::filesystem::path& scratchFolder, StopToken stop) {
    if (std::string problem = BeginStretch(in, speed, out, scratchFolder); !problem.empty()) {
        return problem;
    }
    constexpr std::size_t Block = 4096;
    const auto channels = static_cast<std::size_t>(in.channels);
    const std::int64_t wanted = std::llround(double(in.frames) / speed);
    soundtouch::SoundTouch stretcher;
    stretcher.setSampleRate(static_cast<unsigned>(AudioSampleRate));
    stretcher.setChannels(static_cast<unsigned>(channels));
    stretcher.setTempo(speed);
    // Shorter pieces and a narrower search than its defaults keep each sound nearer its place
    // (a click track's clicks land 6-10 ms early at 0.75x, 24-36 ms at 0.5x; 21 and 53-77 ms
    // with the defaults).
    stretcher.setSetting(SETTING_SEQUENCE_MS, 40);
    stretcher.setSetting(SETTING_SEEKWINDOW_MS, 10);
    stretcher.setSetting(SETTING_OVERLAP_MS, 8);
    std::vector<float> block(Block * channels);
    std::int64_t written = 0;
    const auto fail = [&out] {
        std::string error;
        out.Finish(error);
        return error;
    };
    const auto drain = [&]() -> bool {
        for (;;) {
            const unsigned got = stretcher.receiveSamples(block.data(), static_cast<unsigned>(Block));
            if (got == 0) {
                return true;
            }
            const auto keep =
                static_cast<std::size_t>(std::clamp<std::int64_t>(wanted - written, 0, std::int64_t(got)));
            if (keep > 0 && !out.AppendFloat(block.data(), keep)) {
                return false;
            }
            written += static_cast<std::int64_t>(keep);
        }
    };
    for (std::int64_t at = 0; at < in.frames; at += static_cast<std::int64_t>(Block)) {
        if (stop.stop_requested()) {
            return "stretching stopped";
        }
        const auto count = static_cast<std::size_t>(std::min<std::int64_t>(Block, in.frames - at));
        const std::int16_t* src = in.Interleaved() + at * in.channels;
        for (std::size_t i = 0; i < count * channels; ++i) {
            block[i] = float(src[i]) * Pcm16::Step;
        }
        stretcher.putSamples(block.data(), static_cast<unsigned>(count));
        in.ReleaseBefore(at);
        if (!drain()) {
            return fail();
        }
    }
    stretcher.flush();
    if (!drain()) {
        return fail();
    }
    // Exactly round(frames / speed): a last few frames of silence if the stretcher gave fewer.
    std::fill(block.begin(), block.end(), 0.0f);
    while (written < wanted) {
        const auto take = static_cast<std::size_t>(std::min<std::int64_t>(Block, wanted - written));
        if (!out.AppendFloat(block.data(), take)) {
            return fail();
        }
        written += static_cast<std::int64_t>(take);
    }
    return {};
}

#else

bool CanTimeStretch() {
    return false;
}

std::string TimeStretch(const ClipSamples&, double, ClipSamplesBuilder&, const std::filesystem::path&,
                        StopToken) {
    return "this build cannot change a song's speed (built without the time-stretcher)";
}

#endif

std::shared_ptr<AudioClip> StretchedClip(const AudioClip& source, double speed,
                                         const std::filesystem::path& scratchFolder) {
    char label[32];
    std::snprintf(label, sizeof label, " at %.2fx", speed);
    return AudioClip::Derived(
        source, source.Name() + label,
        [speed, scratchFolder](const ClipSamples& in, std::shared_ptr<const ClipSamples>& out,
                               StopToken stop) -> std::string {
            ClipSamplesBuilder builder;
            if (std::string problem = TimeStretch(in, speed, builder, scratchFolder, stop);
                !problem.empty()) {
                return problem;
            }
            std::string error;
            out = builder.Finish(error);
            return out ? std::string() : error;
        });
}

} // namespace engine
