#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace engine;

namespace {

std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("lanefire_audio_" + name)).string();
}

// Polls as the game does, frame by frame, instead of blocking.
AudioDataLoadState PollUntilSettled(const AudioClip& clip) {
    for (int frame = 0; frame < 5000 && clip.LoadState() == AudioDataLoadState::Loading; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return clip.LoadState();
}

} // namespace

TEST(AudioClip, DeferredLoadRunsOnAWorkerAndReachesLoaded) {
    const auto mainThread = std::this_thread::get_id();
    std::thread::id loaderThread;
    auto clip = AudioClip::Deferred("song", [&](PcmData& out, std::stop_token) {
        loaderThread = std::this_thread::get_id();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        out.channels = 2;
        out.samples.assign(2 * 4800, 0.25f);
        return std::string();
    });
    EXPECT_EQ(clip->LoadState(), AudioDataLoadState::Unloaded);
    EXPECT_EQ(clip->LengthSamples(), 0);
    ASSERT_TRUE(clip->LoadAudioData());
    EXPECT_EQ(clip->LoadState(), AudioDataLoadState::Loading) << "loading must not block the caller";
    EXPECT_EQ(PollUntilSettled(*clip), AudioDataLoadState::Loaded);
    EXPECT_NE(loaderThread, mainThread);
    EXPECT_EQ(clip->LengthSamples(), 4800);
    EXPECT_DOUBLE_EQ(clip->Length(), 0.1);
    EXPECT_EQ(clip->Channels(), 2);

    clip->UnloadAudioData();
    EXPECT_EQ(clip->LoadState(), AudioDataLoadState::Unloaded);
    EXPECT_EQ(clip->Samples(), nullptr);
}

TEST(AudioClip, FailedLoadIsReportedOnceAndCanBeRetried) {
    int attempts = 0;
    auto clip = AudioClip::Deferred("broken", [&](PcmData& out, std::stop_token) {
        out.channels = 1;
        out.samples.assign(10, 0.0f);
        return ++attempts == 1 ? std::string("songs/x.json: tempo must be a number") : std::string();
    });
    LogCapture log;
    clip->LoadAudioData();
    EXPECT_EQ(PollUntilSettled(*clip), AudioDataLoadState::Failed);
    EXPECT_EQ(clip->LoadState(), AudioDataLoadState::Failed);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("broken")) << "the log names the clip";
    EXPECT_TRUE(log.Contains("songs/x.json: tempo")) << "and the loader's reason";
    clip->LoadAudioData();
    EXPECT_EQ(PollUntilSettled(*clip), AudioDataLoadState::Loaded);
}

TEST(AudioClip, DestroyingAClipWhileItLoadsStopsTheLoader) {
    bool sawStop = false;
    {
        auto clip = AudioClip::Deferred("slow", [&](PcmData&, std::stop_token stop) {
            while (!stop.stop_requested()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            sawStop = true;
            return std::string("stopped");
        });
        clip->LoadAudioData();
    }
    EXPECT_TRUE(sawStop);
}

TEST(WavFile, RoundTripsSixteenBitAndFloat) {
    PcmData pcm;
    pcm.channels = 2;
    for (int i = 0; i < 1000; ++i) {
        pcm.samples.push_back(std::sin(float(i) * 0.05f) * 0.9f);
        pcm.samples.push_back(-1.0f + float(i) / 500.0f);
    }
    for (const bool asFloat : {false, true}) {
        const std::string path = TempPath(asFloat ? "float.wav" : "int16.wav");
        ASSERT_EQ(WriteWav(path, pcm, asFloat), "");
        PcmData back;
        ASSERT_EQ(ReadWav(path, back), "");
        EXPECT_EQ(back.channels, 2);
        ASSERT_EQ(back.samples.size(), pcm.samples.size());
        for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
            ASSERT_NEAR(back.samples[i], pcm.samples[i], asFloat ? 0.0f : 0.5f / 32768) << "sample " << i;
        }
        auto clip = WavClip(path);
        clip->LoadAudioData();
        clip->WaitForLoad();
        EXPECT_EQ(clip->LengthSamples(), 1000);
        std::filesystem::remove(path);
    }
}

TEST(WavFile, BadFilesNameTheFileAndTheProblem) {
    PcmData mono{{0.1f, 0.2f}, 1};
    const std::string good = TempPath("good.wav");
    ASSERT_EQ(WriteWav(good, mono), "");
    std::ifstream in(good, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto patched = [&](std::size_t at, std::string value) {
        std::string b = bytes;
        b.replace(at, value.size(), value);
        return b;
    };
    const struct {
        const char* name;
        std::string content;
        const char* expected;
    } cases[] = {
        {"empty", "", "not a RIFF WAVE file"},
        {"rate", patched(24, std::string("\x44\xac\x00\x00", 4)), "sample rate is 44100 Hz"},
        {"bits", patched(34, std::string("\x08\x00", 2)), "8 bits is not supported"},
        {"channels", patched(22, std::string("\x06\x00", 2)), "channels is 6"},
        {"nodata", bytes.substr(0, 36), "no 'data' chunk"},
    };
    for (const auto& c : cases) {
        const std::string path = TempPath(std::string(c.name) + ".wav");
        std::ofstream(path, std::ios::binary) << c.content;
        PcmData out;
        const std::string error = ReadWav(path, out);
        EXPECT_NE(error.find(path), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
        EXPECT_TRUE(out.samples.empty()) << c.name;
        std::filesystem::remove(path);
    }
    PcmData out;
    EXPECT_NE(ReadWav(TempPath("missing.wav"), out).find("cannot open"), std::string::npos);
    std::filesystem::remove(good);
}
