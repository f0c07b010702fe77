/*
 * Holds 16-bit sound, either in memory or in a mapping, and loads it on a worker. LoadAudioData
 * starts the load, the worker leaves its result in loaded and error, and the clip takes it over
 * when LoadState is next asked; until then it stays Loading. Samples are shared by pointer, so
 * unloading a clip leaves them alive for whoever still holds them. Mapped sound can also give back
 * the pages that playback has passed.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/PcmFile.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

bool awaitLoadsOnLook = false;

} // namespace

// frames, channels and interleaved read data after the move, so data has to be declared before
// them in the class. interleaved points into data's own buffer.
ClipSamples::ClipSamples(Pcm16 pcm)
    : data(std::move(pcm)), frames(data.Frames()), channels(data.channels), interleaved(data.samples.data()) {
}

ClipSamples::ClipSamples(std::unique_ptr<PcmMapping> mapping_, int channels_, std::int64_t frames_)
    : frames(frames_), channels(channels_), mapping(std::move(mapping_)),
      interleaved(mapping ? mapping->Samples() : nullptr) {
    data.channels = channels;
}

ClipSamples::~ClipSamples() = default;

std::size_t ClipSamples::Bytes() const {
    // Counts capacity, not size, because that is the memory actually held.
    return mapping ? mapping->Size() : data.samples.capacity() * sizeof(std::int16_t);
}

void ClipSamples::ReleasePlayed() const {
    if (!mapping) {
        return;
    }
    const std::int64_t at = playhead.load(std::memory_order_relaxed);
    if (at < 0) {
        return;
    }
    // A second behind the last read stays, so the voice never reads a page just handed back.
    const std::int64_t keepFrom = std::max<std::int64_t>(at - AudioSampleRate, 0);
    if (keepFrom < releasedFrames) {
        releasedFrames = keepFrom; // played from an earlier point again: those pages came back
        return;
    }
    // In steps of a quarter of a second or more: few calls, each of whole pages.
    if (keepFrom - releasedFrames >= AudioSampleRate / 4) {
        ReleaseBefore(keepFrom);
    }
}

void ClipSamples::ReleaseBefore(std::int64_t frame) const {
    if (!mapping) {
        return;
    }
    const std::size_t frameBytes = static_cast<std::size_t>(channels) * sizeof(std::int16_t);
    // Releases from the start of the mapping each time. With two channels a frame is 4 bytes, so
    // frame 1000 releases the first 4000.
    mapping->Release(0, static_cast<std::size_t>(std::clamp<std::int64_t>(frame, 0, frames)) * frameBytes);
    releasedFrames = frame;
}

void AudioClip::SetLoadsAwaitedOnLook(bool on) {
    awaitLoadsOnLook = on;
}

bool AudioClip::LoadsAwaitedOnLook() {
    return awaitLoadsOnLook;
}

std::shared_ptr<AudioClip> AudioClip::FromPcm(std::string name, const PcmData& pcm) {
    return FromPcm(std::move(name), Pcm16::From(pcm));
}

std::shared_ptr<AudioClip> AudioClip::FromPcm(std::string name, Pcm16 pcm) {
    // With an empty loader the clip cannot be loaded again, which is why UnloadAudioData leaves
    // its samples in place.
    auto clip = std::make_shared<AudioClip>(std::move(name), Loader{});
    clip->samples = std::make_shared<const ClipSamples>(std::move(pcm));
    clip->state = AudioDataLoadState::Loaded;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, Loader loader) {
    return std::make_shared<AudioClip>(std::move(name), std::move(loader));
}

std::shared_ptr<AudioClip> AudioClip::DeferredSamples(std::string name, SamplesLoader loader) {
    return std::make_shared<AudioClip>(std::move(name), std::move(loader));
}

std::shared_ptr<AudioClip> AudioClip::Derived(const AudioClip& source, std::string name,
                                              Transform transform) {
    // Weak: the derived clip does not keep the source's samples alive once the source lets go.
    std::weak_ptr<const ClipSamples> given = source.Samples();
    // A copy of the loader lets the derived clip load the source's sound itself once the samples
    // are gone, even after the source clip is destroyed.
    SamplesLoader load = source.loader;
    return DeferredSamples(
        std::move(name),
        [given, load, transform](std::shared_ptr<const ClipSamples>& out, StopToken stop) -> std::string {
            std::shared_ptr<const ClipSamples> in = given.lock();
            if (!in) {
                if (!load) {
                    return "the clip it is made from has no sound";
                }
                if (std::string problem = load(in, stop); !problem.empty()) {
                    return problem;
                }
            }
            return transform(*in, out, stop);
        });
}

AudioClip::AudioClip(std::string name_, Loader loader_) : name(std::move(name_)) {
    if (loader_) {
        // Wraps a PCM loader in the other form, so the rest of the class deals with one kind. An
        // empty text means success.
        loader = [pcmLoader = std::move(loader_)](std::shared_ptr<const ClipSamples>& out, StopToken stop) {
            Pcm16 pcm;
            std::string problem = pcmLoader(pcm, stop);
            if (problem.empty()) {
                out = std::make_shared<const ClipSamples>(std::move(pcm));
            }
            return problem;
        };
    }
}

AudioClip::AudioClip(std::string name_, SamplesLoader loader_)
    : name(std::move(name_)), loader(std::move(loader_)) {}

AudioClip::~AudioClip() {
    // The task asks the loader to stop and waits; a loader that ignores the token finishes first.
    worker = {};
}

// True means a load is under way or done, which is not yet a promise of sound. A clip that failed
// may try again.
bool AudioClip::LoadAudioData() {
    const AudioDataLoadState now = LoadState();
    if (now == AudioDataLoadState::Loading || now == AudioDataLoadState::Loaded) {
        return true;
    }
    if (!loader) {
        return false;
    }
    // error and loaded are cleared before the worker starts, because from then on the worker
    // writes them.
    state = AudioDataLoadState::Loading;
    error.clear();
    loaded.reset();
    StartWorker();
    return true;
}

// The worker fills loaded, error and workerWaits and then sets workerDone with release order.
// LoadState reads it with acquire, so once it is true the other fields can be read.
void AudioClip::StartWorker() const {
    workerDone.store(false, std::memory_order_relaxed);
    workerWaits = false;
    worker = Task([this](StopToken stop) {
        std::string failure;
        try {
            failure = loader(loaded, stop);
        } catch (const AudioNotReady&) {
            loaded.reset();
            workerWaits = true;
            workerDone.store(true, std::memory_order_release);
            return;
        }
        if (failure.empty() && !loaded) {
            failure = "loader produced no sound";
        }
        if (failure.empty() && (loaded->channels < 1 || loaded->channels > 2)) {
            failure = "loader produced " + std::to_string(loaded->channels) + " channels (1 or 2 expected)";
        }
        error = std::move(failure);
        workerDone.store(true, std::memory_order_release);
    });
}

void AudioClip::UnloadAudioData() {
    if (state == AudioDataLoadState::Loading) {
        // The clip can still be Loading after this, if the worker was started again, so the worker
        // is reset as well.
        WaitForLoad();
        worker = {}; // a load waiting for the platform is dropped
    }
    if (!loader) {
        return; // data given at creation cannot be loaded again, so it stays
    }
    samples.reset();
    state = AudioDataLoadState::Unloaded;
}

void AudioClip::FinishLoad() const {
    worker.Join();
    // Has to come before the error check: a waiting worker leaves error empty and loaded null,
    // which would otherwise pass as Loaded without samples.
    if (workerWaits) {
        StartWorker(); // the platform is still making what the loader needs: again, later
        return;
    }
    if (error.empty()) {
        samples = std::move(loaded);
        state = AudioDataLoadState::Loaded;
    } else {
        state = AudioDataLoadState::Failed;
        Log::Error("audio clip '" + name + "': loading failed: " + error);
    }
    loaded.reset();
}

// Asking can change the state, because a finished load is taken over here. With awaitLoadsOnLook
// set it also blocks until the worker ends.
AudioDataLoadState AudioClip::LoadState() const {
    if (state == AudioDataLoadState::Loading &&
        (awaitLoadsOnLook || workerDone.load(std::memory_order_acquire))) {
        FinishLoad(); // joins the worker
    }
    return state;
}

void AudioClip::WaitForLoad() {
    if (state == AudioDataLoadState::Loading) {
        worker.Join();
        // The joined worker has set workerDone, so this look takes the result over.
        LoadState();
    }
}

std::shared_ptr<const ClipSamples> AudioClip::Samples() const {
    return LoadState() == AudioDataLoadState::Loaded ? samples : nullptr;
}

// Gives 0 while no sound is loaded, whether the clip is unloaded, loading or failed.
int AudioClip::Channels() const {
    auto s = Samples();
    return s ? s->channels : 0;
}

std::int64_t AudioClip::LengthSamples() const {
    auto s = Samples();
    return s ? s->frames : 0;
}

} // namespace engine
