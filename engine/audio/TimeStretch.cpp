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

#endif

#ifdef LANEFIRE_HAVE_SOUNDTOUCH

namespace {

// SoundTouch stretches by overlapping pieces of the sound (40 ms here) taken from the input a
// little less (slower) or more (faster) than a piece apart. A sound near a piece's end is heard
// there first, at the piece's place rather than its own: at 0.5x a click came 24-36 ms early, as
// the piece that ends with it is played from up to 40 ms before the click's own place. So the
// sound is cut where a sound starts and each part is stretched on its own from its first frame,
// which SoundTouch plays at the part's start: every start lands on its time divided by the speed.
// Between starts, a piece holds only the part's own sound.

// The onset finder's steps: 1 ms of frames, its level compared with that of the 24 ms before.
constexpr std::int64_t OnsetHop = AudioSampleRate / 1000;
constexpr int OnsetHistory = 24;
// A start is a step at least four times (6 dB) as loud as those before on average, and louder than
// a floor (-50 dBFS, so that noise in a quiet passage does not count).
constexpr double OnsetRise = 4.0;
constexpr double OnsetFloor = 0.00316 * 0.00316;
// Parts are at least 60 ms long: a start inside a part's first 60 ms is left in it.
constexpr std::int64_t MinPart = AudioSampleRate * 60 / 1000;
// How much of a part's end is given again, backwards, to end it (more than SoundTouch holds back).
constexpr std::int64_t PartTail = AudioSampleRate * 80 / 1000;

// Finds where sounds start, one step of OnsetHop frames at a time, from the mean square level of
// the step's frames (all channels).
class OnsetFinder {
public:
    // True when the step [at, at + count) (count <= OnsetHop) is a start.
    bool Step(const std::int16_t* interleaved, std::size_t count, int channels) {
        double sum = 0;
        for (std::size_t i = 0; i < count * static_cast<std::size_t>(channels); ++i) {
            const double v = double(interleaved[i]) * Pcm16::Step;
            sum += v * v;
        }
        const double level = count > 0 ? sum / double(count * static_cast<std::size_t>(channels)) : 0;
        double before = 0;
        for (double h : history_) {
            before += h;
        }
        before /= double(OnsetHistory);
        const bool start = seen_ >= OnsetHistory && level > OnsetFloor && level > OnsetRise * before;
        history_[next_] = level;
        next_ = (next_ + 1) % OnsetHistory;
        ++seen_;
        return start;
    }

private:
    double history_[OnsetHistory] = {};
    int next_ = 0;
    int seen_ = 0;
};

} // namespace

bool CanSoundTouchStretch() {
    return true;
}

std::string SoundTouchStretch(const ClipSamples& in, double speed, ClipSamplesBuilder& out,
                              const std::filesystem::path& scratchFolder, StopToken stop) {
    if (std::string problem = BeginStretch(in, speed, out, scratchFolder); !problem.empty()) {
        return problem;
    }
    constexpr std::size_t Block = 4096;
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
    // Where the output of the input frame `frame` begins: every part's length is the difference.
    const auto placeOf = [speed](std::int64_t frame) { return std::llround(double(frame) / speed); };
    std::vector<float> block(Block * channels);
    std::int64_t partStart = 0;   // the current part's first input frame
    std::int64_t partWritten = 0; // its output frames so far
    const auto fail = [&out] {
        std::string error;
        out.Finish(error);
        return error;
    };
    // Takes what the stretcher has made for the part, up to its length `limit`.
    const auto drain = [&](std::int64_t limit) -> bool {
        for (;;) {
            const unsigned got = stretcher.receiveSamples(block.data(), static_cast<unsigned>(Block));
            if (got == 0) {
                return true;
            }
            const auto keep =
                static_cast<std::size_t>(std::clamp<std::int64_t>(limit - partWritten, 0, std::int64_t(got)));
            if (keep > 0 && !out.AppendFloat(block.data(), keep)) {
                return false;
            }
            partWritten += static_cast<std::int64_t>(keep);
        }
    };
    // Ends the part at input frame `end`: the rest of its sound to its exact length. SoundTouch
    // ends a sound by adding silence, which its last pieces would mix in: the part's own last
    // frames backwards go first (up to PartTail frames, a part's start not among them), so that
    // what sounds up to the cut sounds on to it.
    std::vector<float> tail;
    const auto endPart = [&](std::int64_t end) -> bool {
        const std::int64_t length = placeOf(end) - placeOf(partStart);
        const auto back = static_cast<std::size_t>(std::min<std::int64_t>(PartTail, end - partStart - 1));
        tail.resize(back * channels);
        for (std::size_t k = 0; k < back; ++k) {
            const std::int16_t* src =
                in.Interleaved() + (end - 1 - static_cast<std::int64_t>(k)) * in.channels;
            for (std::size_t c = 0; c < channels; ++c) {
                tail[k * channels + c] = float(src[c]) * Pcm16::Step;
            }
        }
        stretcher.putSamples(tail.data(), static_cast<unsigned>(back));
        stretcher.flush();
        if (!drain(length)) {
            return false;
        }
        stretcher.clear();
        std::fill(block.begin(), block.end(), 0.0f);
        while (partWritten < length) {
            const auto take = static_cast<std::size_t>(std::min<std::int64_t>(Block, length - partWritten));
            if (!out.AppendFloat(block.data(), take)) {
                return false;
            }
            partWritten += static_cast<std::int64_t>(take);
        }
        partStart = end;
        partWritten = 0;
        return true;
    };
    // Gives the stretcher the input up to `upTo`, in blocks, and takes what it made. The frames
    // from `fed` on wait: a step is given once the one after it was looked at, so that a start
    // found in a step cuts before the step ahead of it (a sound that starts late in a step may be
    // loud enough to be found only in the next).
    std::int64_t fed = 0;
    const auto feed = [&](std::int64_t upTo) -> bool {
        while (fed < upTo) {
            const auto count = static_cast<std::size_t>(std::min<std::int64_t>(Block, upTo - fed));
            const std::int16_t* src = in.Interleaved() + fed * in.channels;
            for (std::size_t i = 0; i < count * channels; ++i) {
                block[i] = float(src[i]) * Pcm16::Step;
            }
            stretcher.putSamples(block.data(), static_cast<unsigned>(count));
            fed += static_cast<std::int64_t>(count);
            if (!drain(placeOf(fed) - placeOf(partStart))) {
                return false;
            }
        }
        return true;
    };
    OnsetFinder onsets;
    for (std::int64_t at = 0; at < in.frames; at += OnsetHop) {
        if (at % (64 * OnsetHop) == 0) {
            if (stop.stop_requested()) {
                return "stretching stopped";
            }
            in.ReleaseBefore(std::max<std::int64_t>(0, fed - 2 * PartTail));
        }
        const auto count = static_cast<std::size_t>(std::min<std::int64_t>(OnsetHop, in.frames - at));
        const bool start = onsets.Step(in.Interleaved() + at * in.channels, count, in.channels);
        const std::int64_t cut = std::max<std::int64_t>(0, at - OnsetHop);
        if (start && cut - partStart >= MinPart) {
            if (!feed(cut) || !endPart(cut)) {
                return fail();
            }
        }
        // Given in blocks: all before the step ahead of this one.
        if (cut - fed >= static_cast<std::int64_t>(Block) && !feed(cut)) {
            return fail();
        }
    }
    if (!feed(in.frames) || !endPart(in.frames)) {
        return fail();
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
