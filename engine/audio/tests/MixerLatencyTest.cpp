// What the listener has heard of the mixer's output: all of it headless, on a device all but what
// still waits in its buffer, counted down in real time from the last render.

#include "engine/audio/AudioMixer.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/PcmData.h"
#include "engine/object/GameObject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace engine {
namespace {

TEST(MixerLatency, HeadlessEverythingRenderedIsHeard) {
    World world;
    AudioMixer& mixer = world.Service<AudioMixer>();
    std::vector<float> out(800 * 2);
    mixer.Render(out.data(), 800);
    EXPECT_EQ(mixer.OutputLatency(), -1);
    EXPECT_EQ(mixer.UnheardFrames(AudioMixer::SteadyNanos()), 0);
}

TEST(MixerLatency, ADeviceBufferIsHeardOverItsOwnDuration) {
    World world;
    AudioMixer& mixer = world.Service<AudioMixer>();
    mixer.SetOutputLatency(512);
    EXPECT_EQ(mixer.UnheardFrames(AudioMixer::SteadyNanos()), 0) << "nothing rendered, nothing waiting";
    std::vector<float> out(512 * 2);
    mixer.Render(out.data(), 512);
    const std::int64_t rendered = AudioMixer::SteadyNanos();
    // Read against moments after the render: 512 frames at 48 kHz last 10.67 ms.
    struct Case {
        double msAfter;
        std::int64_t unheard;
    };
    for (const Case& c :
         {Case{-5, 512}, Case{0.0, 512}, Case{5.3333334, 256}, Case{10.6666667, 0}, Case{50, 0}}) {
        const std::int64_t at = rendered + static_cast<std::int64_t>(c.msAfter * 1e6);
        // The render itself took a moment after it stamped its time; allow half a millisecond for it.
        EXPECT_NEAR(static_cast<double>(mixer.UnheardFrames(at)), static_cast<double>(c.unheard), 24)
            << c.msAfter;
    }
    mixer.Render(out.data(), 512);
    EXPECT_NEAR(static_cast<double>(mixer.UnheardFrames(AudioMixer::SteadyNanos())), 512, 24)
        << "the next buffer waits in full again";
    mixer.SetOutputLatency(-3);
    EXPECT_EQ(mixer.OutputLatency(), 0);
}

TEST(MixerLatency, TheHeardPositionIsReadFromOneRenderWhileTheDeviceRenders) {
    // A device thread renders 512-frame buffers back to back while the main thread reads where
    // the song is heard. Each render moves the position on by a buffer and refills the buffer
    // waiting in the device, so what is heard never goes back; a reading that took the position
    // from one render and the waiting frames from the next would go back by up to a buffer.
    World world;
    AudioMixer& mixer = world.Service<AudioMixer>();
    mixer.SetOutputLatency(512);
    PcmData pcm;
    pcm.channels = 1;
    pcm.samples.assign(48000 * 60, 0.25f);
    AudioSource& song = world.CreateObject("Song").AddComponent<AudioSource>();
    song.SetClip(AudioClip::FromPcm("song", pcm));
    song.SetLoop(true);
    song.Play();
    mixer.Publish();
    std::vector<float> out(512 * 2);
    mixer.Render(out.data(), 512);
    ASSERT_TRUE(song.IsPlaying());
    std::atomic<bool> stop{false};
    std::thread device([&] {
        std::vector<float> buffer(512 * 2);
        for (int i = 0; i < 4000 && !stop.load(); ++i) {
            mixer.Render(buffer.data(), 512);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        stop.store(true);
    });
    std::int64_t last = mixer.HeardSamples(song, AudioMixer::SteadyNanos());
    std::int64_t worstStepBack = 0;
    std::int64_t readings = 0;
    while (!stop.load()) {
        const std::int64_t heard = mixer.HeardSamples(song, AudioMixer::SteadyNanos());
        // The clip loops after a minute of frames; the test renders far less than that.
        worstStepBack = std::max(worstStepBack, last - heard);
        last = heard;
        ++readings;
    }
    device.join();
    EXPECT_GT(readings, 1000);
    EXPECT_LE(worstStepBack, 0) << "the heard position went back";
}

} // namespace
} // namespace engine
