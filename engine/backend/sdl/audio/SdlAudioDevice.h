#pragma once

#include <cstdint>
#include <string>

namespace engine {

class AudioMixer;

/// The sound card: opens the default output at 48000 Hz, stereo float, and renders `mixer` from
/// SDL's audio thread. When there is no device (no sound server, no driver) it logs one line and
/// the game runs on silently; the caller should then pull the mixer itself once a frame, as the
/// headless driver does, so that playback positions still move.
/// Destroy it before the mixer's world: closing the device waits for its last callback.
class SdlAudioDevice {
public:
    /// Opens the device now; `bufferFrames` is the callback size (default 512, 10.7 ms: small enough
    /// that a hit is heard soon after it is judged). The granted size becomes the mixer's output
    /// latency, which the game takes off the song's position to know what the player hears.
    explicit SdlAudioDevice(AudioMixer& mixer, int bufferFrames = DefaultBufferFrames);
    static constexpr int DefaultBufferFrames = 512;
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    /// A device is open (it may still be waiting to run, see IsRunning).
    bool IsOpen() const { return device != 0; }
    /// The device is open and plays: SDL calls the mixer in real time. In a browser the page's
    /// audio context must be running too, which it is only after the player's first touch or key.
    bool IsRunning() const;
    /// Frames per callback the device granted (0 when closed).
    int BufferFrames() const { return bufferFrames; }
    /// Why there is no device (empty when open).
    const std::string& Error() const { return error; }

private:
    AudioMixer& mixer;
    std::uint32_t device = 0;
    int bufferFrames = 0;
    bool ownsSubsystem = false;
    std::string error;
};

} // namespace engine
