/*
 * Drives audio clips through their load states with small loaders written in the tests, then
 * checks 16-bit storage and WAV reading and writing. A deferred clip starts Unloaded,
 * LoadAudioData hands its loader to a worker thread, and the test looks at LoadState until it
 * settles on Loaded or Failed. Loaders report through their return value: an empty string is
 * success, other text is the reason for failure, and a thrown AudioNotReady means try again later.
 * Since loaders write to locals of the test, those are read only after the load has settled or the
 * clip is gone. WAV tests write to the temporary folder and remove their files at the end.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace engine;

namespace {

// The name holds no process id, so a later run simply overwrites a file that an aborted test left
// behind.
std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("lanefire_audio_" + name)).string();
}

// Polls as the game does, frame by frame, instead of blocking.
AudioDataLoadState PollUntilSettled(const AudioClip& clip) {
    // Gives up after 5000 looks at least 1 ms apart, so a load that hangs comes back as Loading
    // after some five seconds and fails the caller's check instead of blocking the test run.
    for (int frame = 0; frame < 5000 && clip.LoadState() == AudioDataLoadState::Loading; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return clip.LoadState();
}

} // namespace

TEST(AudioClip, DeferredLoadRunsOnAWorkerAndReachesLoaded) {
    const auto mainThread = std::this_thread::get_id();
    std::thread::id loaderThread;
    // The lambda runs on the worker but writes loaderThread by reference, so the test compares it
    // only after the poll has seen the load settle.
    auto clip = AudioClip::Deferred("song", [&](Pcm16& out, engine::StopToken) {
        loaderThread = std::this_thread::get_id();
        // Keeps the load busy for 20 ms, so that the look right after LoadAudioData still finds it
        // Loading.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        out.channels = 2;
        // Samples are interleaved: 2 * 4800 values in two channels are 4800 frames, which is 0.1 s
        // at 48 kHz.
        out.samples.assign(2 * 4800, 8192);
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

    // Unloading puts the clip back in its first state and gives up its samples, so callers must
    // expect a null Samples() afterwards.
    clip->UnloadAudioData();
    EXPECT_EQ(clip->LoadState(), AudioDataLoadState::Unloaded);
    EXPECT_EQ(clip->Samples(), nullptr);
}

TEST(AudioClip, FailedLoadIsReportedOnceAndCanBeRetried) {
    int attempts = 0;
    auto clip = AudioClip::Deferred("broken", [&](Pcm16& out, engine::StopToken) {
        out.channels = 1;
        // Samples are filled in on the failing attempt too, so it is the returned text and not an
        // empty buffer that makes the load Failed.
        out.samples.assign(10, 0);
        return ++attempts == 1 ? std::string("songs/x.json: tempo must be a number") : std::string();
    });
    LogCapture log;
    clip->LoadAudioData();
    EXPECT_EQ(PollUntilSettled(*clip), AudioDataLoadState::Failed);
    // A second look at the failed state comes before the line count, which shows that looking
    // again does not log the failure again.
    EXPECT_EQ(clip->LoadState(), AudioDataLoadState::Failed);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("broken")) << "the log names the clip";
    EXPECT_TRUE(log.Contains("songs/x.json: tempo")) << "and the loader's reason";
    // Failed is not final: this call runs the loader a second time, and with attempts now at 2 it
    // returns an empty string.
    clip->LoadAudioData();
    EXPECT_EQ(PollUntilSettled(*clip), AudioDataLoadState::Loaded);
}

TEST(AudioClip, ALoaderWaitingForThePlatformIsTriedAgainUntilItGivesTheSound) {
    // As the browser's decoder does: "not ready yet" twice, then the samples. A clip derived from
    // such a clip waits through its source's loader the same way.
    std::atomic<int> attempts = 0;
    auto clip = AudioClip::Deferred("decoded", [&](Pcm16& out, engine::StopToken) {
        // Calls one and two throw and the third delivers, hence the count of 3 expected below. The
        // exception keeps "not yet" apart from returned text, which would end the load as Failed.
        if (++attempts <= 2) {
            throw AudioNotReady{"decoding decoded.ogg"};
        }
        out.channels = 1;
        out.samples.assign(10, 7);
        return std::string();
    });
    auto derived =
        AudioClip::Derived(*clip, "decoded, doubled",
                           [](const ClipSamples& in, std::shared_ptr<const ClipSamples>& out, StopToken) {
                               Pcm16 pcm;
                               pcm.channels = in.channels;
                               const std::int16_t* begin = in.Interleaved();
                               // frames * channels is the number of 16-bit values, here 10 * 1, so
                               // the same arithmetic would also hold for a stereo source.
                               const std::int16_t* end = begin + in.frames * in.channels;
                               pcm.samples.assign(begin, end); // the sound twice over
                               pcm.samples.insert(pcm.samples.end(), begin, end);
                               out = std::make_shared<const ClipSamples>(std::move(pcm));
                               return std::string();
                           });
    LogCapture log;
    clip->LoadAudioData();
    EXPECT_EQ(PollUntilSettled(*clip), AudioDataLoadState::Loaded);
    EXPECT_EQ(attempts.load(), 3);
    EXPECT_EQ(clip->LengthSamples(), 10);
    EXPECT_TRUE(log.Lines().empty()) << "waiting is no failure";

    // The source clip is already loaded, yet loading the derived clip calls the source's loader
    // afresh. With the counter back at 0 that loader throws twice more before it delivers, and the
    // 10 frames doubled make 20.
    attempts = 0;
    derived->LoadAudioData();
    EXPECT_EQ(PollUntilSettled(*derived), AudioDataLoadState::Loaded);
    EXPECT_EQ(attempts.load(), 3) << "the source's loader, waited for through the derived clip";
    EXPECT_EQ(derived->LengthSamples(), 20);

    // Unloading while it waits drops the load.
    attempts = -100;
    // The counter at -100 makes the next 102 calls throw (-99 up to 2), which keeps the new load
    // waiting while it is dropped. The clip still holds its samples from above, so it is unloaded
    // first to have a fresh load to start.
    clip->UnloadAudioData();
    clip->LoadAudioData();
    clip->UnloadAudioData();
    EXPECT_EQ(clip->LoadState(), AudioDataLoadState::Unloaded);
}

TEST(AudioClip, DestroyingAClipWhileItLoadsStopsTheLoader) {
    bool sawStop = false;
    {
        // This loader ends only when a stop is requested, so the test can finish only if
        // destroying the clip makes that request.
        auto clip = AudioClip::Deferred("slow", [&](Pcm16&, engine::StopToken stop) {
            while (!stop.stop_requested()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            sawStop = true;
            return std::string("stopped");
        });
        clip->LoadAudioData();
    }
    // sawStop is a plain bool written by the worker. Reading it here relies on the clip's
    // destructor waiting for the loader to return, and not merely asking it to stop.
    EXPECT_TRUE(sawStop);
}

TEST(AudioClip, AwaitedLoadsAreReadyAtTheFirstLookAndStillRunOnAWorker) {
    const auto mainThread = std::this_thread::get_id();
    std::thread::id loaderThread;
    // Atomic because the worker spins on it while another thread sets it. Both clips share this
    // one loader, so the flag is put back to false before the second load.
    std::atomic<bool> release{false};
    auto slowSong = [&](Pcm16& out, engine::StopToken) {
        loaderThread = std::this_thread::get_id();
        while (!release) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        out.channels = 1;
        out.samples.assign(480, 100);
        return std::string();
    };
    // Polled: a slow worker is still loading, however often the game looks.
    auto polled = AudioClip::Deferred("polled", slowSong);
    ASSERT_TRUE(polled->LoadAudioData());
    // The loader cannot return while release is false, so these looks give the same answer however
    // slow or fast the machine is.
    for (int look = 0; look < 20; ++look) {
        EXPECT_EQ(polled->LoadState(), AudioDataLoadState::Loading);
    }
    release = true;
    EXPECT_EQ(PollUntilSettled(*polled), AudioDataLoadState::Loaded);

    // Awaited: the first look waits for the worker, so it sees the clip loaded.
    release = false;
    // The switch is static and so applies to clips in general, which is why it is set only once
    // the polled clip has settled and is put back at the end of the test.
    AudioClip::SetLoadsAwaitedOnLook(true);
    auto awaited = AudioClip::Deferred("awaited", slowSong);
    ASSERT_TRUE(awaited->LoadAudioData());
    // The main thread is about to block inside IsLoaded, so another thread has to release the
    // loader; without it both would wait forever. The 50 ms give the look time to arrive while the
    // load is still running.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        release = true;
    });
    EXPECT_TRUE(awaited->IsLoaded());
    EXPECT_EQ(awaited->LengthSamples(), 480);
    EXPECT_NE(loaderThread, mainThread);
    // Joined before release goes out of scope, since the thread refers to it, and because
    // destroying a joinable std::thread ends the program.
    releaser.join();
    AudioClip::SetLoadsAwaitedOnLook(false);
    EXPECT_FALSE(AudioClip::LoadsAwaitedOnLook());
}

TEST(AudioClip, KeepsSixteenBitSamplesWithinOneStepInHalfTheMemory) {
    const struct {
        const char* name;
        int channels;
        std::vector<float> samples;
    } cases[] = {
        {"steps",
         1,
         {0.0f, Pcm16::Step, -Pcm16::Step, 0.5f, -0.5f, 0.25f * Pcm16::Step, 0.75f * Pcm16::Step}},
        {"full scale", 2, {1.0f, -1.0f, 32767 * Pcm16::Step, -32768 * Pcm16::Step}},
        {"over full scale", 1, {1.5f, -3.0f, 1e30f}},
        {"sine and ramp", 2, {}},
    };
    // Stands in for the case with the empty sample list: a sine of amplitude 0.9 on the left and a
    // ramp on the right from -1 up to 4799 / 2400 - 1, just under 1.
    std::vector<float> wave;
    for (int i = 0; i < 4800; ++i) {
        wave.push_back(std::sin(float(i) * 0.05f) * 0.9f);
        wave.push_back(-1.0f + float(i) / 2400.0f);
    }
    for (const auto& c : cases) {
        PcmData pcm{c.samples.empty() ? wave : c.samples, c.channels};
        auto clip = AudioClip::FromPcm(c.name, pcm);
        auto kept = clip->Samples();
        ASSERT_NE(kept, nullptr) << c.name;
        EXPECT_EQ(clip->Channels(), c.channels) << c.name;
        EXPECT_EQ(clip->LengthSamples(), pcm.Frames()) << c.name;
        // A float takes 4 bytes and a kept sample 2, so the seven samples of the first case must
        // take 14 bytes instead of 28.
        EXPECT_EQ(kept->Bytes(), pcm.samples.size() * sizeof(float) / 2) << c.name;
        const PcmData back = kept->data.ToFloat();
        ASSERT_EQ(back.samples.size(), pcm.samples.size()) << c.name;
        for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
            // Sixteen bits reach one step further down than up, so the top is 32767 steps and not
            // 1.0: an input of 1.5 is expected back as 32767 * Step, and -3 as -1.
            const float expected = std::clamp(pcm.samples[i], -1.0f, 32767 * Pcm16::Step);
            ASSERT_LE(std::abs(back.samples[i] - expected), Pcm16::Step) << c.name << " sample " << i;
            // Inside full scale rounding alone is at work, so the tighter bound of half a step to
            // the unclamped input applies: 0.75 of a step is kept as 1 step, a quarter off.
            if (std::abs(pcm.samples[i]) < 1.0f) {
                ASSERT_LE(std::abs(back.samples[i] - pcm.samples[i]), Pcm16::Step / 2)
                    << c.name << " sample " << i;
            }
        }
    }
    // Halves round away from zero, as WAV files are written; a NaN from a broken loader is silence.
    const struct {
        float in;
        int out;
    } steps[] = {{0.5f * Pcm16::Step, 1},   {-0.5f * Pcm16::Step, -1},
                 {1.5f * Pcm16::Step, 2},   {std::nextafter(0.5f, 0.0f) * Pcm16::Step, 0},
                 {-2.5f * Pcm16::Step, -3}, {1.0f, 32767},
                 {-1.0f, -32768},           {-INFINITY, -32768},
                 {std::nanf(""), 0}};
    // The value just below half a step must give 0, which rules out rounding by adding 0.5 in
    // float, since that sum comes out as 1. With -2.5 steps, -3 rules out rounding halves to even.
    for (const auto& c : steps) {
        EXPECT_EQ(Pcm16::Quantize(c.in), c.out) << c.in;
    }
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
            // Floats must come back exactly, while 16-bit files may be off by half a step. The
            // input stays between -1 and 0.998, so clamping plays no part in the difference.
            ASSERT_NEAR(back.samples[i], pcm.samples[i], asFloat ? 0.0f : 0.5f / 32768) << "sample " << i;
        }
        // Reads the same file through a clip, which has to finish loading before the file is
        // removed below. The 2000 values count as 1000 stereo frames.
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
    // Overwrites bytes in place in a copy of the good file, keeping its length, so each patched
    // case differs from a readable file in one header field only.
    auto patched = [&](std::size_t at, std::string value) {
        std::string b = bytes;
        b.replace(at, value.size(), value);
        return b;
    };
    // Offsets 22, 24 and 34 are the channel count, sample rate and bits per sample of the WAV
    // header, stored low byte first. The explicit string lengths are needed because a plain
    // literal would end at its first zero byte. Cutting at 36 keeps the format chunk and drops the
    // data chunk that follows it.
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
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before ReadWav opens it.
        std::ofstream(path, std::ios::binary) << c.content;
        PcmData out;
        const std::string error = ReadWav(path, out);
        EXPECT_NE(error.find(path), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
        // A failed read must leave the output without samples, so a caller never sees part of a
        // file.
        EXPECT_TRUE(out.samples.empty()) << c.name;
        std::filesystem::remove(path);
    }
    PcmData out;
    EXPECT_NE(ReadWav(TempPath("missing.wav"), out).find("cannot open"), std::string::npos);
    std::filesystem::remove(good);
}
