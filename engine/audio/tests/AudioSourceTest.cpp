/*
 * Plays ramp clips through a source and a mixer and reads the rendered samples to tell which clip
 * frame was heard, at what gain. Calls on the source only record what is wanted; Publish passes
 * that to the audio side and Render then produces the sound, so a test that skips Publish would
 * hear nothing new. TimeSamples and IsPlaying are checked between renders, both for answers that
 * reflect a request not yet rendered and for positions moved on by the audio side. No audio device
 * is involved: time passes only as frames are rendered.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioMixer.h"
#include "engine/object/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace engine;

namespace {

// Sample `frame` of a ramp clip: (frame + 1) / 4096, eight 16-bit steps a frame, so the clip keeps
// it exactly (for scales that are multiples of 1/8) and every output value tells where it came from.
float RampAt(int frame, float scale = 1.0f) {
    return scale * float(frame + 1) / 4096.0f;
}

// A mono ramp clip of up to 4095 frames (below full scale).
std::shared_ptr<AudioClip> RampClip(int frames, float scale = 1.0f) {
    PcmData pcm;
    pcm.channels = 1;
    for (int i = 0; i < frames; ++i) {
        pcm.samples.push_back(RampAt(i, scale));
    }
    return AudioClip::FromPcm("ramp", pcm);
}

// GoogleTest builds a new fixture for each test, so no volume, clip or position carries over. The
// world has to stay declared first, because the mixer and source references are initialised from
// it.
class MixerFixture : public ::testing::Test {
protected:
    World world;
    AudioMixer& mixer = world.Service<AudioMixer>();
    AudioSource& source = world.CreateObject("Speaker").AddComponent<AudioSource>();

    // Publishes this frame's commands and renders `frames` frames; returns the left channel.
    std::vector<float> Render(int frames) {
        mixer.Publish();
        std::vector<float> out(std::size_t(frames) * 2);
        mixer.Render(out.data(), frames);
        std::vector<float> left(static_cast<std::size_t>(frames));
        for (int i = 0; i < frames; ++i) {
            // Output is interleaved stereo, so frame i has its left sample at 2 * i and its right
            // one just after it.
            left[i] = out[2 * i];
            EXPECT_EQ(out[2 * i], out[2 * i + 1]) << "a centred mono source sounds the same on both sides";
        }
        return left;
    }
};

} // namespace

TEST_F(MixerFixture, VolumeIsClampedToZeroOne) {
    const struct { float set, expected; } cases[] = {{-1, 0}, {0.5f, 0.5f}, {2, 1}};
    source.SetClip(RampClip(4000));
    source.SetLoop(true);
    source.Play();
    for (const auto& c : cases) {
        source.SetVolume(c.set);
        EXPECT_EQ(source.Volume(), c.expected) << "set " << c.set;
        // Taken before rendering, so the single frame checked below lies 64 frames further on. The
        // three passes start at 0, 65 and 130; the second thus expects half of RampAt(129).
        const std::int64_t at = source.TimeSamples();
        Render(64); // the first buffer after a change ramps; the next one sits at the new gain
        const auto out = Render(1);
        EXPECT_FLOAT_EQ(out[0], c.expected * RampAt(int(at) + 64)) << "set " << c.set;
    }
}

TEST_F(MixerFixture, PlayingAdvancesExactlyAndSeekIsExact) {
    source.SetClip(RampClip(4000, 0.125f)); // one step a frame
    source.Play();
    EXPECT_TRUE(source.IsPlaying()) << "reads what was asked before the audio side caught up";
    const auto first = Render(100);
    EXPECT_FLOAT_EQ(first[0], RampAt(0, 0.125f));
    EXPECT_FLOAT_EQ(first[99], RampAt(99, 0.125f));
    EXPECT_EQ(source.TimeSamples(), 100);

    source.SetTimeSamples(1234);
    EXPECT_EQ(source.TimeSamples(), 1234) << "a read straight after a seek reads the seek";
    // The 800 frames start at the sought position with no ramp in between, and the position ends
    // at 1234 + 800 = 2034.
    const auto after = Render(800);
    EXPECT_EQ(source.TimeSamples(), 1234 + 800);
    EXPECT_FLOAT_EQ(after[0], RampAt(1234, 0.125f));
    EXPECT_DOUBLE_EQ(source.Time(), (1234 + 800) / 48000.0);
}

TEST_F(MixerFixture, StereoClipSoundsAsItsSixteenBitSamplesOnBothSides) {
    PcmData pcm;
    for (int i = 0; i < 1000; ++i) {
        pcm.samples.push_back(0.7f * std::sin(float(i) * 0.031f));
        pcm.samples.push_back(-0.4f * std::cos(float(i) * 0.017f));
    }
    auto clip = AudioClip::FromPcm("stereo", pcm);
    // The output is compared with what the clip kept after rounding to 16 bits, not with the
    // floats it was made from.
    const PcmData kept = clip->Samples()->data.ToFloat();
    source.SetClip(clip);
    source.SetVolume(0.5f);
    source.Play();
    mixer.Publish();
    std::vector<float> out(2 * 1200);
    mixer.Render(out.data(), 1200);
    for (std::size_t i = 0; i < 2 * 1000; ++i) {
        // Exact equality is possible because a gain of 0.5 halves a float without rounding. It
        // also shows that the first frame already sounds at the set volume, without a fade in.
        ASSERT_EQ(out[i], 0.5f * kept.samples[i]) << "sample " << i;
        // Rounding to 16 bits is off by at most half a step, and the volume halves that, so this
        // bound leaves some room.
        ASSERT_NEAR(out[i], 0.5f * pcm.samples[i], Pcm16::Step / 2) << "sample " << i;
    }
    for (std::size_t i = 2 * 1000; i < out.size(); ++i) {
        ASSERT_EQ(out[i], 0.0f) << "ended at its last frame, sample " << i;
    }
}

TEST_F(MixerFixture, PauseKeepsThePositionAndUnPauseContinues) {
    source.SetClip(RampClip(4000));
    source.Play();
    Render(300);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    const auto silent = Render(500);
    EXPECT_EQ(source.TimeSamples(), 300);
    // The check begins at the first frame, so a fade out after Pause would fail it.
    for (float s : silent) {
        ASSERT_EQ(s, 0.0f);
    }
    source.UnPause();
    const auto resumed = Render(10);
    EXPECT_FLOAT_EQ(resumed[0], RampAt(300)) << "continues with the sample after the last one heard";
    EXPECT_EQ(source.TimeSamples(), 310);
}

TEST_F(MixerFixture, OneShotIsMixedOverThePlayingClipAndDoesNotStopIt) {
    source.SetClip(RampClip(4000));
    source.Play();
    Render(200);
    // Scaled by 10, the shot peaks at 500 / 4096, about 0.12, so its sum with the clip stays far
    // below full scale.
    auto shot = RampClip(50, 10.0f);
    source.PlayOneShot(shot, 0.5f);
    const auto out = Render(100);
    for (int i = 0; i < 100; ++i) {
        const float clip = RampAt(200 + i);
        const float extra = i < 50 ? 0.5f * RampAt(i, 10.0f) : 0.0f;
        ASSERT_FLOAT_EQ(out[i], clip + extra) << "frame " << i;
    }
    EXPECT_TRUE(source.IsPlaying());
    // Only the clip counts towards the position: 200 frames before the shot and 100 with it.
    EXPECT_EQ(source.TimeSamples(), 300);
}

TEST_F(MixerFixture, LoopingWrapsExactlyAndAnEndedClipStops) {
    source.SetClip(RampClip(100));
    source.SetLoop(true);
    source.Play();
    const auto looped = Render(250);
    for (int i = 0; i < 250; ++i) {
        ASSERT_FLOAT_EQ(looped[i], RampAt(i % 100)) << "frame " << i;
    }
    // 250 frames of a 100-frame clip are two full rounds and 50 frames more.
    EXPECT_EQ(source.TimeSamples(), 50);

    // Loop is switched off in the middle of the third round. The clip plays its remaining frames
    // 50 to 99, so index 49 holds its last sample and index 50 is silent, and the position then
    // reads 0.
    source.SetLoop(false);
    const auto ended = Render(100);
    EXPECT_FLOAT_EQ(ended[49], RampAt(99));
    EXPECT_EQ(ended[50], 0.0f);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.TimeSamples(), 0);
}

TEST_F(MixerFixture, StoppedSourceIsSilentAndPlaysAgainFromWhereItWasSet) {
    source.SetClip(RampClip(4000));
    source.Play();
    Render(100);
    source.Stop();
    EXPECT_EQ(source.TimeSamples(), 0);
    for (float s : Render(200)) {
        ASSERT_EQ(s, 0.0f);
    }
    source.SetTime(0.01); // 480 frames: a stopped source starts where it was set, as a match does
    source.Play();
    EXPECT_FLOAT_EQ(Render(1)[0], RampAt(480));
}

TEST_F(MixerFixture, UnloadedClipPlaysSilenceAtPositionZero) {
    auto clip = AudioClip::Deferred("later", [](Pcm16& out, engine::StopToken) {
        out.channels = 1;
        // 16384 is half of 32768, so the clip sounds as 0.5 once it is loaded.
        out.samples.assign(1000, 16384);
        return std::string();
    });
    source.SetClip(clip);
    source.Play();
    for (float s : Render(300)) {
        ASSERT_EQ(s, 0.0f);
    }
    // Playing an unloaded clip is no error: the source counts as playing, but its position stays
    // at 0 instead of running on through the silence.
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.TimeSamples(), 0);

    clip->LoadAudioData();
    clip->WaitForLoad();
    source.Play();
    EXPECT_FLOAT_EQ(Render(1)[0], 0.5f) << "played again once loaded, it sounds";
}

TEST_F(MixerFixture, DelayedPlayStartsOnTheExactFrame) {
    source.SetClip(RampClip(4000));
    // The delay is given in seconds; 100 / 48000 s is 100 frames, so frames 0 to 99 are silent.
    source.Play(100.0 / AudioSampleRate);
    const auto out = Render(150);
    EXPECT_EQ(out[99], 0.0f);
    EXPECT_FLOAT_EQ(out[100], RampAt(0));
    // The delay does not count as playing time: 150 rendered frames less 100 of delay leave 50.
    EXPECT_EQ(source.TimeSamples(), 50);
}

TEST_F(MixerFixture, BusAndMasterVolumesMultiply) {
    source.SetClip(RampClip(4000));
    source.SetBus(AudioBus::Music);
    source.Play();
    mixer.SetBusVolume(AudioBus::Music, 0.5f);
    mixer.SetBusVolume(AudioBus::Sound, 0.0f); // another bus: no effect on this source
    mixer.SetMasterVolume(0.5f);
    // 0.5 for the bus times 0.5 for the master gives 0.25. It holds from the first frame, since
    // the volumes were set before anything was rendered.
    EXPECT_FLOAT_EQ(Render(1)[0], 0.25f * RampAt(0));
}

TEST_F(MixerFixture, SamplesOutliveTheirClipUntilTheAudioSideLetsGo) {
    {
        auto clip = RampClip(1000);
        source.SetClip(clip);
        source.Play();
        Render(10);
        source.SetClip(nullptr); // stops: the voice lets go on the next render
    }
    // The test's own pointer went with the block and the source has dropped its clip, so the one
    // clip counted here is held by the mixer.
    EXPECT_EQ(mixer.RetainedClipCount(), 1u);
    // Each round publishes and then renders, so the second round's publish is the first to come
    // after the voice has let go.
    Render(10);
    Render(10);
    EXPECT_EQ(mixer.RetainedClipCount(), 0u);
}

TEST_F(MixerFixture, PublishingRunsInTheWorldsFrame) {
    source.SetClip(RampClip(4000));
    source.Play();
    // The mixer is rendered directly below because the fixture's Render publishes by itself and
    // would hide a Step that does not. One step of 1/60 s matches 800 frames at 48 kHz.
    world.Step(1.0 / 60);
    std::vector<float> out(800 * 2);
    mixer.Render(out.data(), 800); // as the headless driver does after each frame
    EXPECT_FLOAT_EQ(out[0], RampAt(0));
    EXPECT_EQ(source.TimeSamples(), 800);
}
