#include "engine/audio/TimeStretch.h"

#include "engine/audio/AudioFormat.h"
#include "engine/audio/PcmFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#ifdef LANEFIRE_HAVE_RUBBERBAND
#include <rubberband/RubberBandStretcher.h>
#endif
#ifdef LANEFIRE_HAVE_SOUNDTOUCH
#include <SoundTouch.h>
#endif

namespace engine {

#if defined(LANEFIRE_HAVE_RUBBERBAND) || defined(LANEFIRE_HAVE_SOUNDTOUCH)
namespace {

// Both stretchers play a sound from a little before its place: SoundTouch overlaps pieces of the
// sound (40 ms here) taken from the input a little less (slower) or more (faster) than a piece
// apart, and a sound near a piece's end is heard there first, at the piece's place; Rubber Band's
// analysis windows spread a sound over half a window before it. At 0.5x a click came 24-36 ms
// early. So the sound is cut where a sound starts, and each part is stretched on its own from its
// first frame, which both play at the part's start: every start lands on its time divided by the
// speed, and nothing of a part is heard before it. The output is cut to each part's exact length.
// (SoundTouch ends a sound on silence, which its last pieces mix in; there a part ends on its own
// last frames backwards, so that what sounds up to a cut sounds on to it.)

constexpr std::size_t Block = 4096;
// The onset finder's steps: 1 ms of frames, its level compared with that of the 24 ms before.
constexpr std::int64_t OnsetHop = AudioSampleRate / 1000;
constexpr int OnsetHistory = 24;
// A start is a step at least four times (6 dB) as loud as those before on average, and louder than
// a floor (-50 dBFS, so that noise in a quiet passage does not count).
constexpr double OnsetRise = 4.0;
constexpr double OnsetFloor = 0.00316 * 0.00316;
// Parts are at least 60 ms long: a start inside a part's first 60 ms is left in it.
constexpr std::int64_t MinPart = AudioSampleRate * 60 / 1000;

// What either stretcher does first: refuse a speed out of range, begin the output.
std::string BeginStretch(const ClipSamples& in, double speed, ClipSamplesBuilder& out,
                         const std::filesystem::path& scratchFolder) {
    if (!(speed >= MinStretchSpeed && speed <= MaxStretchSpeed)) {
        return "speed " + std::to_string(speed) + " is outside " + std::to_string(MinStretchSpeed) + ".." +
               std::to_string(MaxStretchSpeed);
    }
    return out.Begin(in.channels, scratchFolder);
}

// Where the parts of `in` begin: 0, then every cut, then in.frames (just 0 when it is empty). A start found
// in a step cuts before the step ahead of it (a sound that starts late in a step may be loud enough to be
// found only in the next). Empty when stopped.
std::vector<std::int64_t> FindParts(const ClipSamples& in, StopToken stop) {
    std::vector<std::int64_t> parts{0};
    double history[OnsetHistory] = {};
    int next = 0;
    const auto values = static_cast<std::size_t>(in.channels);
    for (std::int64_t at = 0, step = 0; at < in.frames; at += OnsetHop, ++step) {
        if (step % 1024 == 0) {
            if (stop.stop_requested()) {
                return {};
            }
            in.ReleaseBefore(at); // read again part by part
        }
        const auto count = static_cast<std::size_t>(std::min<std::int64_t>(OnsetHop, in.frames - at));
        const std::int16_t* src = in.Interleaved() + at * in.channels;
        double sum = 0;
        for (std::size_t i = 0; i < count * values; ++i) {
            const double v = double(src[i]) * Pcm16::Step;
            sum += v * v;
        }
        const double level = sum / double(count * values);
        double before = 0;
        for (const double h : history) {
            before += h;
        }
        before /= double(OnsetHistory);
        const std::int64_t cut = at - OnsetHop;
        if (step >= OnsetHistory && level > OnsetFloor && level > OnsetRise * before &&
            cut - parts.back() >= MinPart) {
            parts.push_back(cut);
        }
        history[next] = level;
        next = (next + 1) % OnsetHistory;
    }
    if (in.frames > 0) {
        parts.push_back(in.frames);
    }
    return parts;
}

// The input of the part [from, to) as a stretcher is given it: its frames, then up to `tail` of
// its last frames backwards (Frames() of them in all).
class PartInput {
public:
    PartInput(const ClipSamples& in, std::int64_t from, std::int64_t to, std::int64_t tail)
        : in_(in), from_(from), to_(to), tail_(std::clamp<std::int64_t>(to - from - 1, 0, tail)) {}
    std::int64_t Frames() const { return to_ - from_ + tail_; }
    // Frames [at, at + count) of it, interleaved, as float.
    void Read(std::int64_t at, std::size_t count, float* dst) const {
        const auto channels = static_cast<std::size_t>(in_.channels);
        for (std::size_t i = 0; i < count; ++i) {
            const std::int64_t k = at + static_cast<std::int64_t>(i);
            const std::int64_t frame = k < to_ - from_ ? from_ + k : to_ - 1 - (k - (to_ - from_));
            const std::int16_t* src = in_.Interleaved() + frame * in_.channels;
            for (std::size_t c = 0; c < channels; ++c) {
                dst[i * channels + c] = float(src[c]) * Pcm16::Step;
            }
        }
    }

private:
    const ClipSamples& in_;
    std::int64_t from_, to_, tail_;
};

// Appends `frames` frames of silence; false when the output cannot take them.
bool AppendSilence(ClipSamplesBuilder& out, int channels, std::int64_t frames) {
    const std::vector<float> zeros(Block * static_cast<std::size_t>(channels), 0.0f);
    for (std::int64_t left = frames; left > 0;) {
        const auto take = static_cast<std::size_t>(std::min<std::int64_t>(Block, left));
        if (!out.AppendFloat(zeros.data(), take)) {
            return false;
        }
        left -= static_cast<std::int64_t>(take);
    }
    return true;
}

std::string FinishWithError(ClipSamplesBuilder& out) {
    std::string error;
    out.Finish(error);
    return error;
}

} // namespace
#endif

#ifdef LANEFIRE_HAVE_RUBBERBAND

bool CanTimeStretch() {
    return true;
}

std::string TimeStretch(const ClipSamples& in, double speed, ClipSamplesBuilder& out,
                        const std::filesystem::path& scratchFolder, StopToken stop) {
    if (std::string problem = BeginStretch(in, speed, out, scratchFolder); !problem.empty()) {
        return problem;
    }
    const std::vector<std::int64_t> parts = FindParts(in, stop);
    if (parts.empty()) {
        return "stretching stopped";
    }
    const auto channels = static_cast<std::size_t>(in.channels);
    using RubberBand::RubberBandStretcher;
    // Offline: a study pass over each part, then its stretch; R2 ("faster") keeps up with long
    // songs, no threads of its own; the stretch stays linear so the beats stay on the chart.
    RubberBandStretcher stretcher(
        static_cast<std::size_t>(AudioSampleRate), channels,
        RubberBandStretcher::OptionProcessOffline | RubberBandStretcher::OptionEngineFaster |
            RubberBandStretcher::OptionThreadingNever | RubberBandStretcher::OptionStretchPrecise,
        1.0 / speed, 1.0);
    stretcher.setMaxProcessSize(Block);
    std::vector<float> interleaved(Block * channels);
    std::vector<std::vector<float>> planes(channels, std::vector<float>(Block));
    std::vector<float*> pointers(channels);
    for (std::size_t c = 0; c < channels; ++c) {
        pointers[c] = planes[c].data();
    }
    // Deinterleaves `count` frames of `interleaved` into the planes, or back.
    const auto toPlanes = [&](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            for (std::size_t c = 0; c < channels; ++c) {
                planes[c][i] = interleaved[i * channels + c];
            }
        }
    };
    for (std::size_t p = 0; p + 1 < parts.size(); ++p) {
        const PartInput part(in, parts[p], parts[p + 1], 0);
        const std::int64_t length =
            std::llround(double(parts[p + 1]) / speed) - std::llround(double(parts[p]) / speed);
        if (p > 0) {
            stretcher.reset();
        }
        stretcher.setExpectedInputDuration(static_cast<std::size_t>(part.Frames()));
        for (std::int64_t at = 0; at < part.Frames(); at += static_cast<std::int64_t>(Block)) {
            const auto count = static_cast<std::size_t>(std::min<std::int64_t>(Block, part.Frames() - at));
            part.Read(at, count, interleaved.data());
            toPlanes(count);
            stretcher.study(pointers.data(), count, at + static_cast<std::int64_t>(count) >= part.Frames());
        }
        std::int64_t written = 0;
        const auto drain = [&]() -> bool {
            for (int ready = stretcher.available(); ready > 0; ready = stretcher.available()) {
                const std::size_t got =
                    stretcher.retrieve(pointers.data(), std::min<std::size_t>(Block, std::size_t(ready)));
                const auto keep = static_cast<std::size_t>(
                    std::clamp<std::int64_t>(length - written, 0, std::int64_t(got)));
                for (std::size_t i = 0; i < keep; ++i) {
                    for (std::size_t c = 0; c < channels; ++c) {
                        interleaved[i * channels + c] = planes[c][i];
                    }
                }
                if (keep > 0 && !out.AppendFloat(interleaved.data(), keep)) {
                    return false;
                }
                written += static_cast<std::int64_t>(keep);
            }
            return true;
        };
        for (std::int64_t at = 0; at < part.Frames(); at += static_cast<std::int64_t>(Block)) {
            if (stop.stop_requested()) {
                return "stretching stopped";
            }
            const auto count = static_cast<std::size_t>(std::min<std::int64_t>(Block, part.Frames() - at));
            part.Read(at, count, interleaved.data());
            toPlanes(count);
            stretcher.process(pointers.data(), count, at + static_cast<std::int64_t>(count) >= part.Frames());
            if (!drain()) {
                return FinishWithError(out);
            }
        }
        // Exactly its length: a last few frames of silence if the stretcher gave fewer.
        if (!drain() || !AppendSilence(out, in.channels, length - written)) {
            return FinishWithError(out);
        }
        in.ReleaseBefore(parts[p + 1]);
    }
    return {};
}

#endif

#ifdef LANEFIRE_HAVE_SOUNDTOUCH

// How much of a part's end SoundTouch is given again, backwards, to end it (more than it holds back).
constexpr std::int64_t SoundTouchTail = AudioSampleRate * 80 / 1000;

bool CanSoundTouchStretch() {
    return true;
}

std::string SoundTouchStretch(const ClipSamples& in, double speed, ClipSamplesBuilder& out,
                              const std::filesystem::path& scratchFolder, StopToken stop) {
    if (std::string problem = BeginStretch(in, speed, out, scratchFolder); !problem.empty()) {
        return problem;
    }
    const std::vector<std::int64_t> parts = FindParts(in, stop);
    if (parts.empty()) {
        return "stretching stopped";
    }
    const auto channels = static_cast<std::size_t>(in.channels);
    soundtouch::SoundTouch stretcher;
    stretcher.setSampleRate(static_cast<unsigned>(AudioSampleRate));
    stretcher.setChannels(static_cast<unsigned>(channels));
    stretcher.setTempo(speed);
    // Shorter pieces and a narrower search than its defaults keep a sound that starts too softly
    // to be found nearer its place (SoundTouch's defaults take 90 ms pieces at 0.5x).
    stretcher.setSetting(SETTING_SEQUENCE_MS, 40);
    stretcher.setSetting(SETTING_SEEKWINDOW_MS, 10);
    stretcher.setSetting(SETTING_OVERLAP_MS, 8);
    std::vector<float> block(Block * channels);
    for (std::size_t p = 0; p + 1 < parts.size(); ++p) {
        const PartInput part(in, parts[p], parts[p + 1], SoundTouchTail);
        const std::int64_t length =
            std::llround(double(parts[p + 1]) / speed) - std::llround(double(parts[p]) / speed);
        std::int64_t written = 0;
        // Takes what the stretcher has made, up to the part's length.
        const auto drain = [&]() -> bool {
            for (;;) {
                const unsigned got = stretcher.receiveSamples(block.data(), static_cast<unsigned>(Block));
                if (got == 0) {
                    return true;
                }
                const auto keep = static_cast<std::size_t>(
                    std::clamp<std::int64_t>(length - written, 0, std::int64_t(got)));
                if (keep > 0 && !out.AppendFloat(block.data(), keep)) {
                    return false;
                }
                written += static_cast<std::int64_t>(keep);
            }
        };
        for (std::int64_t at = 0; at < part.Frames(); at += static_cast<std::int64_t>(Block)) {
            if (stop.stop_requested()) {
                return "stretching stopped";
            }
            const auto count = static_cast<std::size_t>(std::min<std::int64_t>(Block, part.Frames() - at));
            part.Read(at, count, block.data());
            stretcher.putSamples(block.data(), static_cast<unsigned>(count));
            if (!drain()) {
                return FinishWithError(out);
            }
        }
        stretcher.flush();
        // Exactly its length: a last few frames of silence if the stretcher gave fewer.
        if (!drain() || !AppendSilence(out, in.channels, length - written)) {
            return FinishWithError(out);
        }
        stretcher.clear();
        in.ReleaseBefore(std::max<std::int64_t>(0, parts[p + 1] - SoundTouchTail));
    }
    return {};
}

#endif

#ifndef LANEFIRE_HAVE_SOUNDTOUCH

bool CanSoundTouchStretch() {
    return false;
}

std::string SoundTouchStretch(const ClipSamples&, double, ClipSamplesBuilder&, const std::filesystem::path&,
                              StopToken) {
    return "this build has no SoundTouch stretcher";
}

#endif

#ifndef LANEFIRE_HAVE_RUBBERBAND
#ifdef LANEFIRE_HAVE_SOUNDTOUCH

// Where Rubber Band is not built (the browser build), SoundTouch's stretcher.

bool CanTimeStretch() {
    return true;
}

std::string TimeStretch(const ClipSamples& in, double speed, ClipSamplesBuilder& out,
                        const std::filesystem::path& scratchFolder, StopToken stop) {
    return SoundTouchStretch(in, speed, out, scratchFolder, stop);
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
