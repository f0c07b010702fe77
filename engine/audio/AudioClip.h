#pragma once

#include "engine/audio/AudioFormat.h"
#include "engine/audio/PcmData.h"
#include "engine/base/Task.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class PcmMapping;

/// The immutable samples of a loaded clip, 16-bit interleaved (a song of 90 s is 17 MB): held in
/// memory, or, for long songs, in an unnamed scratch file mapped into memory (PcmFile.h), whose
/// pages behind the playback position are handed back as it plays. The mixer reads them on the
/// audio thread; `audioUsers` counts its voices that do, so the main thread frees the samples
/// only once none does.
struct ClipSamples {
    /// Samples held in memory.
    explicit ClipSamples(Pcm16 pcm);
    /// Samples in a mapped file of `frames` frames of `channels` channels.
    ClipSamples(std::unique_ptr<PcmMapping> mapping, int channels, std::int64_t frames);
    ~ClipSamples();
    ClipSamples(const ClipSamples&) = delete;
    ClipSamples& operator=(const ClipSamples&) = delete;

    /// In-memory samples (empty when mapped).
    Pcm16 data;
    std::int64_t frames;
    int channels;
    /// Every sample, interleaved: `frames` x `channels` values.
    const std::int16_t* Interleaved() const { return interleaved; }
    bool IsMapped() const { return mapping != nullptr; }
    /// Bytes held by the samples in memory (a mapped clip: those resident at most, see below).
    std::size_t Bytes() const;

    /// Main thread: a mapped clip hands back its pages more than a second behind where the audio
    /// side last read (`playhead`); read again, they come back from the file. In memory: nothing.
    void ReleasePlayed() const;
    /// Hands back the pages of frames before `frame` of a mapped clip (any thread that owns the
    /// only reader, e.g. a transform reading it once from start to end).
    void ReleaseBefore(std::int64_t frame) const;

    mutable std::atomic<int> audioUsers{0};
    /// Audio side: the frame a voice read last (-1 before any); only a hint for ReleasePlayed.
    mutable std::atomic<std::int64_t> playhead{-1};

private:
    std::unique_ptr<PcmMapping> mapping;
    const std::int16_t* interleaved = nullptr;
    mutable std::int64_t releasedFrames = 0; // frames before this are handed back
};

enum class AudioDataLoadState { Unloaded, Loading, Loaded, Failed };

/// Thrown by a loader (or what it calls) whose data the platform is still making in the
/// background without blocking (the browser decodes audio files asynchronously): nothing is lost,
/// and the same call made again on a later frame gets further. A clip's load is tried again by
/// itself; other callers catch it and try again later. Never thrown where decoding blocks.
struct AudioNotReady {
    /// What is being waited for.
    std::string what;
};

/// A named piece of sound. Its data is either given at once or produced by a loader that runs
/// on a worker (Task) when LoadAudioData() is called (a synthesized song takes a while).
/// Hold clips by shared_ptr: they are assets that several sources may share.
class AudioClip {
public:
    /// Fills `out` or returns an error text; runs on a worker thread, so it must not log or touch
    /// the world. `stop` is requested when the clip is destroyed while loading.
    using Loader = std::function<std::string(Pcm16& out, StopToken stop)>;
    /// Like Loader, for loaders that make the samples themselves (a mapped scratch file).
    using SamplesLoader = std::function<std::string(std::shared_ptr<const ClipSamples>& out, StopToken stop)>;
    /// Makes new samples from a loaded clip's (time-stretched, say); runs on the loading worker.
    using Transform = std::function<std::string(const ClipSamples& in,
                                                std::shared_ptr<const ClipSamples>& out, StopToken stop)>;

    /// A clip whose data is loaded already; float samples are quantized to 16 bits.
    static std::shared_ptr<AudioClip> FromPcm(std::string name, const PcmData& pcm);
    /// A clip whose data is loaded already.
    static std::shared_ptr<AudioClip> FromPcm(std::string name, Pcm16 pcm);
    /// A clip that loads its data with `loader` on LoadAudioData().
    static std::shared_ptr<AudioClip> Deferred(std::string name, Loader loader);
    /// A clip that loads its samples with `loader` on LoadAudioData().
    static std::shared_ptr<AudioClip> DeferredSamples(std::string name, SamplesLoader loader);
    /// A clip whose samples are `transform` of `source`'s: on LoadAudioData() it takes the samples
    /// `source` had loaded when this was made, if it still has them, or loads them itself with
    /// `source`'s loader (leaving `source` as it is), then transforms them. Main thread.
    static std::shared_ptr<AudioClip> Derived(const AudioClip& source, std::string name, Transform transform);

    AudioClip(std::string name, Loader loader);
    AudioClip(std::string name, SamplesLoader loader);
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
    void StartWorker() const;

    std::string name;
    SamplesLoader loader;
    mutable std::shared_ptr<const ClipSamples> samples;
    // Only the main thread changes `state`; the worker fills `loaded` and `error` and then sets
    // `workerDone`, which the main thread sees on its next look and turns into Loaded or Failed.
    mutable AudioDataLoadState state = AudioDataLoadState::Unloaded;
    mutable std::shared_ptr<const ClipSamples> loaded;
    mutable std::string error;
    mutable std::atomic<bool> workerDone{false};
    // The loader threw AudioNotReady: the next look starts it again.
    mutable bool workerWaits = false;
    mutable Task worker;
};

} // namespace engine
