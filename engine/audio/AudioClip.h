#pragma once

#include "engine/audio/AudioFormat.h"
#include "engine/audio/PcmData.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace engine {

/// The immutable samples of a loaded clip, 16-bit (a song of 90 s is 17 MB). The mixer reads them
/// on the audio thread; `audioUsers` counts its voices that do, so the main thread frees the
/// samples only once none does.
struct ClipSamples {
    explicit ClipSamples(Pcm16 pcm) : data(std::move(pcm)), frames(data.Frames()) {}
    Pcm16 data;
    std::int64_t frames;
    /// Bytes held by the samples.
    std::size_t Bytes() const { return data.samples.capacity() * sizeof(std::int16_t); }
    mutable std::atomic<int> audioUsers{0};
};

enum class AudioDataLoadState { Unloaded, Loading, Loaded, Failed };

/// A named piece of sound. Its data is either given at once or produced by a loader that runs
/// on a worker thread when LoadAudioData() is called (a synthesized song takes a while).
/// Hold clips by shared_ptr: they are assets that several sources may share.
class AudioClip {
public:
    /// Fills `out` or returns an error text; runs on a worker thread, so it must not log or touch
    /// the world. `stop` is requested when the clip is destroyed while loading.
    using Loader = std::function<std::string(Pcm16& out, std::stop_token stop)>;

    /// A clip whose data is loaded already; float samples are quantized to 16 bits.
    static std::shared_ptr<AudioClip> FromPcm(std::string name, const PcmData& pcm);
    /// A clip whose data is loaded already.
    static std::shared_ptr<AudioClip> FromPcm(std::string name, Pcm16 pcm);
    /// A clip that loads its data with `loader` on LoadAudioData().
    static std::shared_ptr<AudioClip> Deferred(std::string name, Loader loader);

    AudioClip(std::string name, Loader loader);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return name; }

    /// Starts loading on a worker thread unless loading or loaded; a failed clip tries again.
    /// Returns false when the clip has no loader and no data.
    bool LoadAudioData();
    /// Drops the samples (a voice still playing them keeps them until it stops). Returns to Unloaded.
    void UnloadAudioData();
    /// Where loading stands. Main thread; the first look at a failure logs its reason once.
    AudioDataLoadState LoadState() const;
    bool IsLoaded() const { return LoadState() == AudioDataLoadState::Loaded; }
    /// Why the last load failed (empty otherwise).
    const std::string& LoadError() const { return error; }
    /// Blocks until a running load ends (tests and tools; the game polls LoadState instead).
    void WaitForLoad();

    /// When on, a look at a loading clip's state (LoadState, IsLoaded, Samples, ...) waits until
    /// the load ends, so what the game sees does not depend on how fast the worker is: headless
    /// runs, whose frames do not follow the wall clock, turn it on. The load still runs on its
    /// worker between being started and first looked at. Main thread; off by default.
    static void SetLoadsAwaitedOnLook(bool on);
    static bool LoadsAwaitedOnLook();

    /// The samples, or null while not loaded.
    std::shared_ptr<const ClipSamples> Samples() const;
    /// Channels of the loaded data (0 while not loaded).
    int Channels() const;
    /// Length in frames (samples per channel); 0 while not loaded.
    std::int64_t LengthSamples() const;
    /// Length in seconds; 0 while not loaded.
    double Length() const { return double(LengthSamples()) / AudioSampleRate; }

private:
    void FinishLoad() const;

    std::string name;
    Loader loader;
    mutable std::shared_ptr<const ClipSamples> samples;
    // Only the main thread changes `state`; the worker fills `loaded` and `error` and then sets
    // `workerDone`, which the main thread sees on its next look and turns into Loaded or Failed.
    mutable AudioDataLoadState state = AudioDataLoadState::Unloaded;
    mutable Pcm16 loaded;
    mutable std::string error;
    mutable std::atomic<bool> workerDone{false};
    mutable std::jthread worker;
};

} // namespace engine
