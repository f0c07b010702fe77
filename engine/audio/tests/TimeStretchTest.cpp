#include "engine/audio/TimeStretch.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/PcmFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

using namespace engine;

namespace {

// `seconds` of stereo silence with a 10 ms 1 kHz click every `every` seconds from `first`.
Pcm16 ClickTrack(double seconds, double first, double every) {
    Pcm16 pcm;
    pcm.channels = 2;
    const auto frames = static_cast<std::size_t>(seconds * AudioSampleRate);
    pcm.samples.assign(frames * 2, 0);
    for (double t = first; t < seconds - 0.02; t += every) {
        const auto start = static_cast<std::size_t>(t * AudioSampleRate);
        for (std::size_t i = 0; i < AudioSampleRate / 100; ++i) {
            const auto v =
                static_cast<std::int16_t>(16000 * std::sin(2 * M_PI * 1000.0 * double(i) / AudioSampleRate));
            pcm.samples[(start + i) * 2] = v;
            pcm.samples[(start + i) * 2 + 1] = v;
        }
    }
    return pcm;
}

// The centre of the sound's energy within `window` seconds of `around`, seconds: where a click
// is heard (a stretched click is wider, so its first edge comes earlier than its centre moves).
double EnergyCentre(const ClipSamples& clip, double around, double window) {
    const auto from = std::max<std::int64_t>(0, std::llround((around - window) * AudioSampleRate));
    const auto to = std::min<std::int64_t>(clip.frames, std::llround((around + window) * AudioSampleRate));
    double sum = 0, weighted = 0;
    for (std::int64_t f = from; f < to; ++f) {
        const double v = clip.Interleaved()[f * clip.channels];
        sum += v * v;
        weighted += v * v * double(f);
    }
    return sum > 0 ? weighted / sum / AudioSampleRate : -1;
}

struct TempFolder {
    std::filesystem::path path;
    explicit TempFolder(const char* name)
        : path(std::filesystem::temp_directory_path() / ("lanefire_stretch_" + std::string(name))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    bool Empty() const { return std::filesystem::is_empty(path); }
};

} // namespace

// Every practice speed: the length is the source's divided by the speed, to the frame, and each
// click lands at its time divided by the speed (what keeps a chart's notes on the music).
TEST(TimeStretch, LengthAndClicksFollowTheSpeed) {
    if (!CanTimeStretch()) {
        GTEST_SKIP() << "built without the time-stretcher";
    }
    const ClipSamples source(ClickTrack(4.0, 0.25, 0.5));
    for (const double speed : {0.5, 0.75, 1.0}) {
        ClipSamplesBuilder builder;
        ASSERT_EQ(TimeStretch(source, speed, builder, {}), "");
        std::string error;
        const auto stretched = builder.Finish(error);
        ASSERT_NE(stretched, nullptr) << error;
        EXPECT_EQ(stretched->frames, std::llround(4.0 * AudioSampleRate / speed)) << speed;
        EXPECT_EQ(stretched->channels, 2);
        for (double click = 0.25; click < 3.9; click += 0.5) {
            const double heard = EnergyCentre(source, click, 0.2);
            EXPECT_NEAR(EnergyCentre(*stretched, heard / speed, 0.2), heard / speed, 0.010)
                << "the click at " << click << " s at speed " << speed;
        }
    }
    ClipSamplesBuilder builder;
    EXPECT_NE(TimeStretch(source, 0.0, builder, {}), "") << "a speed of 0 is refused";
}

namespace {

// Where each click of `clicks` (source times, seconds) is first heard in `clip` within 80 ms of
// `scale` times it: the first frame as loud as a third of a click's peak (the clicks' own level
// is 16000, a bed under them at most a tenth of it), seconds; -1 when none is.
std::vector<double> FirstHeard(const ClipSamples& clip, const std::vector<double>& clicks, double scale) {
    std::vector<double> heard;
    for (const double click : clicks) {
        const double around = click * scale;
        const auto from = std::max<std::int64_t>(0, std::llround((around - 0.08) * AudioSampleRate));
        const auto to = std::min<std::int64_t>(clip.frames, std::llround((around + 0.08) * AudioSampleRate));
        double at = -1;
        for (std::int64_t f = from; f < to; ++f) {
            if (std::abs(int(clip.Interleaved()[f * clip.channels])) >= 16000 / 3) {
                at = double(f) / AudioSampleRate;
                break;
            }
        }
        heard.push_back(at);
    }
    return heard;
}

} // namespace

// Each stretcher of the build (the desktop's Rubber Band; the browser's SoundTouch where it is
// built), at the practice speeds: every click starts where its start
// in the source divided by the speed puts it, within 5 ms (heard early, it would be a beat ahead of
// the chart's notes). The clicks come at uneven gaps, so they fall at every place of the
// stretchers' pieces and windows; alone, and over a steady tone as music has under its beats.
TEST(TimeStretch, ClicksStartOnTheirTimeAtEverySpeed) {
    using Stretch = std::string (*)(const ClipSamples&, double, ClipSamplesBuilder&,
                                    const std::filesystem::path&, StopToken);
    struct Stretcher {
        const char* name;
        bool built;
        Stretch stretch;
    };
    const Stretcher stretchers[] = {
        {"the build's own", CanTimeStretch(), &TimeStretch},
        {"SoundTouch", CanSoundTouchStretch(), &SoundTouchStretch},
    };
    if (!CanTimeStretch() && !CanSoundTouchStretch()) {
        GTEST_SKIP() << "built without a time-stretcher";
    }
    struct Sound {
        const char* name;
        double bed; // the level of a 220 Hz tone under the clicks
    };
    const Sound sounds[] = {{"clicks alone", 0.0}, {"clicks over a tone", 1600.0}};
    for (const Sound& sound : sounds) {
        Pcm16 pcm;
        pcm.channels = 2;
        const double seconds = 6.0;
        pcm.samples.assign(static_cast<std::size_t>(seconds * AudioSampleRate) * 2, 0);
        for (std::size_t f = 0; f < pcm.samples.size() / 2; ++f) {
            const auto v = static_cast<std::int16_t>(
                sound.bed * std::sin(2 * M_PI * 220.0 * double(f) / AudioSampleRate));
            pcm.samples[f * 2] = pcm.samples[f * 2 + 1] = v;
        }
        std::vector<double> clicks;
        for (double t = 0.25, gap = 0.31; t < seconds - 0.3; t += gap, gap = gap < 0.5 ? gap + 0.037 : 0.29) {
            const auto start = static_cast<std::size_t>(t * AudioSampleRate);
            for (std::size_t i = 0; i < AudioSampleRate / 100; ++i) {
                const auto v = static_cast<std::int16_t>(
                    16000 * std::sin(2 * M_PI * 1000.0 * double(i) / AudioSampleRate));
                pcm.samples[(start + i) * 2] = pcm.samples[(start + i) * 2 + 1] = v;
            }
            clicks.push_back(t);
        }
        const ClipSamples source(std::move(pcm));
        const std::vector<double> starts = FirstHeard(source, clicks, 1.0);
        for (const Stretcher& stretcher : stretchers) {
            if (!stretcher.built) {
                continue;
            }
            for (const double speed : {0.5, 0.75, 1.25, 1.5}) {
                ClipSamplesBuilder builder;
                ASSERT_EQ(stretcher.stretch(source, speed, builder, {}, {}), "");
                std::string error;
                const auto stretched = builder.Finish(error);
                ASSERT_NE(stretched, nullptr) << error;
                EXPECT_EQ(stretched->frames, std::llround(seconds * AudioSampleRate / speed));
                const std::vector<double> heard = FirstHeard(*stretched, starts, 1.0 / speed);
                double worst = 0;
                for (std::size_t i = 0; i < starts.size(); ++i) {
                    const double off = heard[i] < 0 ? 1.0 : heard[i] - starts[i] / speed;
                    worst = std::max(worst, std::abs(off));
                    EXPECT_LE(std::abs(off), 0.005)
                        << stretcher.name << ", " << sound.name << ", speed " << speed << ": the click at "
                        << starts[i] << " s is heard at " << heard[i] << " s, not " << starts[i] / speed;
                }
                std::printf("%s, %s, speed %.2f: worst onset error %.1f ms over %zu clicks\n", stretcher.name,
                            sound.name, speed, worst * 1000, starts.size());
                // The tone goes on up to each click: the sound is not cut short before a start.
                for (std::size_t i = 0; sound.bed > 0 && i < starts.size(); ++i) {
                    const auto to = std::llround((starts[i] / speed - 0.001) * AudioSampleRate);
                    double sum = 0;
                    for (std::int64_t f = to - AudioSampleRate / 100; f < to; ++f) {
                        sum += std::pow(double(stretched->Interleaved()[f * 2]), 2);
                    }
                    const double level = std::sqrt(sum / (AudioSampleRate / 100));
                    EXPECT_GT(level, 0.5 * sound.bed / std::sqrt(2.0))
                        << stretcher.name << ", speed " << speed
                        << ": the tone in the 10 ms before the click at " << starts[i] / speed << " s is at "
                        << level;
                }
            }
        }
    }
}

// Sounds too short to hold a part, or none at all, come out at their exact length too.
TEST(TimeStretch, ShortSoundsKeepTheirLength) {
    using Stretch = std::string (*)(const ClipSamples&, double, ClipSamplesBuilder&,
                                    const std::filesystem::path&, StopToken);
    const std::pair<bool, Stretch> stretchers[] = {{CanTimeStretch(), &TimeStretch},
                                                   {CanSoundTouchStretch(), &SoundTouchStretch}};
    for (const std::int64_t frames : {0, 1, 100, 2881, 5000}) {
        Pcm16 pcm;
        pcm.channels = 2;
        pcm.samples.assign(static_cast<std::size_t>(frames) * 2, 0);
        for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
            pcm.samples[i] = static_cast<std::int16_t>(i % 2 ? 9000 : -9000); // loud from its first frame
        }
        const ClipSamples source(std::move(pcm));
        for (const auto& [built, stretch] : stretchers) {
            for (const double speed : {0.5, 1.5}) {
                if (!built) {
                    continue;
                }
                ClipSamplesBuilder builder;
                ASSERT_EQ(stretch(source, speed, builder, {}, {}), "");
                std::string error;
                const auto out = builder.Finish(error);
                ASSERT_NE(out, nullptr) << error;
                EXPECT_EQ(out->frames, std::llround(double(frames) / speed))
                    << frames << " frames at " << speed;
            }
        }
    }
}

// The stretched clip of a clip: at 0.5 it is twice as long, and the source stays as it was.
TEST(TimeStretch, StretchedClipIsTwiceAsLongAtHalfSpeed) {
    if (!CanTimeStretch()) {
        GTEST_SKIP() << "built without the time-stretcher";
    }
    auto source = AudioClip::Deferred("clicks", [](Pcm16& out, StopToken) {
        out = ClickTrack(2.0, 0.25, 0.5);
        return std::string();
    });
    auto slow = StretchedClip(*source, 0.5);
    ASSERT_TRUE(slow->LoadAudioData());
    slow->WaitForLoad();
    ASSERT_TRUE(slow->IsLoaded()) << slow->LoadError();
    EXPECT_EQ(slow->LengthSamples(), 2 * 2 * AudioSampleRate);
    EXPECT_DOUBLE_EQ(slow->Length(), 4.0);
    EXPECT_FALSE(source->IsLoaded()) << "the stretched clip loads the source's sound for itself";
}

// Samples built in a scratch file read back as written, also after their pages were handed back,
// and leave no file behind in the folder.
TEST(ClipSamplesBuilder, MappedSamplesMatchAndLeaveNoFile) {
    if (!CanMapPcmFiles()) {
        GTEST_SKIP() << "no mapped files in this build";
    }
    TempFolder folder("mapped");
    const Pcm16 pcm = ClickTrack(3.0, 0.1, 0.3);
    ClipSamplesBuilder builder;
    ASSERT_EQ(builder.Begin(2, folder.path), "");
    // In uneven blocks, across the builder's own buffer size.
    for (std::size_t at = 0; at < pcm.samples.size() / 2;) {
        const std::size_t take = std::min<std::size_t>(7777, pcm.samples.size() / 2 - at);
        ASSERT_TRUE(builder.Append(pcm.samples.data() + at * 2, take));
        at += take;
    }
    EXPECT_TRUE(folder.Empty()) << "the scratch file has no name";
    std::string error;
    const auto mapped = builder.Finish(error);
    ASSERT_NE(mapped, nullptr) << error;
    EXPECT_TRUE(mapped->IsMapped());
    ASSERT_EQ(mapped->frames, pcm.Frames());
    const auto same = [&] {
        return std::equal(pcm.samples.begin(), pcm.samples.end(), mapped->Interleaved());
    };
    EXPECT_TRUE(same());
    mapped->ReleaseBefore(mapped->frames);
    EXPECT_TRUE(same()) << "pages handed back come back from the file";
    mapped->playhead.store(2 * AudioSampleRate);
    mapped->ReleasePlayed();
    EXPECT_TRUE(same());
    EXPECT_TRUE(folder.Empty());
}

// Without a folder the samples stay in memory; a folder that is not there is a clear error.
TEST(ClipSamplesBuilder, MemoryAndMissingFolder) {
    ClipSamplesBuilder memory;
    ASSERT_EQ(memory.Begin(1, {}), "");
    const std::int16_t values[3] = {1, -2, 3};
    ASSERT_TRUE(memory.Append(values, 3));
    std::string error;
    const auto kept = memory.Finish(error);
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(kept->IsMapped());
    EXPECT_EQ(kept->data.samples, (std::vector<std::int16_t>{1, -2, 3}));
    if (CanMapPcmFiles()) {
        ClipSamplesBuilder missing;
        const std::string problem = missing.Begin(2, "/nonexistent/lanefire-folder");
        EXPECT_NE(problem.find("/nonexistent/lanefire-folder"), std::string::npos) << problem;
    }
}
