/*
 * Opens the SDL audio device on a real mixer with the driver forced through the environment, so
 * neither outcome depends on the machine's sound card. The override is built before the device
 * because SDL picks its driver when the audio subsystem starts. Locals are destroyed in reverse,
 * so the device closes before the world its mixer came from.
 */
#include "engine/backend/sdl/audio/SdlAudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/base/Log.h"
#include "engine/object/World.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

using namespace engine;

namespace {

// Sets SDL's audio driver for one test and puts the old value back.
class DriverOverride {
public:
    explicit DriverOverride(const char* driver) {
        // Copied before setenv, which may invalidate the pointer getenv returned.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) {
            previous = old;
            hadPrevious = true;
        }
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~DriverOverride() {
        if (hadPrevious) {
            setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

private:
    std::string previous;
    bool hadPrevious = false;
};

} // namespace

TEST(SdlAudioDevice, DummyDriverPullsTheMixerOnItsOwnThread) {
    DriverOverride driver("dummy");
    World world;
    AudioMixer& mixer = world.Service<AudioMixer>();
    LogCapture log;
    SdlAudioDevice device(mixer);
    ASSERT_TRUE(device.IsOpen()) << device.Error();
    EXPECT_TRUE(log.Lines().empty());
    // Two buffers show that the callback repeats; at 512 frames they are 1024 frames, about 21 ms,
    // and the loop gives up after 2000 sleeps.
    for (int i = 0; i < 2000 && mixer.RenderedFrames() < 2 * device.BufferFrames(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GE(mixer.RenderedFrames(), 2 * device.BufferFrames());
}

TEST(SdlAudioDevice, MissingDriverLeavesTheGameSilentWithOneLogLine) {
    DriverOverride driver("no-such-driver");
    World world;
    AudioMixer& mixer = world.Service<AudioMixer>();
    LogCapture log;
    SdlAudioDevice device(mixer);
    EXPECT_FALSE(device.IsOpen());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("runs silently"), std::string::npos) << log.Lines()[0].text;
    EXPECT_FALSE(device.Error().empty());
    std::vector<float> out(800 * 2);
    // Exactly 800 afterwards also shows that no device thread rendered anything.
    mixer.Render(out.data(), 800); // the caller pulls the mixer itself, as headless does
    EXPECT_EQ(mixer.RenderedFrames(), 800);
}
