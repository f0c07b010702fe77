// What the listener has heard of the mixer's output: all of it headless, on a device all but what
// still waits in its buffer, counted down in real time from the last render.

#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace engine
