#include "engine/audio/AudioClip.h"

#include "engine/base/Log.h"

namespace engine {
namespace {

bool awaitLoadsOnLook = false;

} // namespace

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
    auto clip = std::make_shared<AudioClip>(std::move(name), Loader{});
    clip->samples = std::make_shared<const ClipSamples>(std::move(pcm));
    clip->state = AudioDataLoadState::Loaded;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, Loader loader) {
    return std::make_shared<AudioClip>(std::move(name), std::move(loader));
}

AudioClip::AudioClip(std::string name_, Loader loader_)
    : name(std::move(name_)), loader(std::move(loader_)) {}

AudioClip::~AudioClip() {
    // jthread asks the loader to stop and joins; a loader that ignores the token finishes first.
    worker = {};
}

bool AudioClip::LoadAudioData() {
    const AudioDataLoadState now = LoadState();
    if (now == AudioDataLoadState::Loading || now == AudioDataLoadState::Loaded) {
        return true;
    }
    if (!loader) {
        return false;
    }
    state = AudioDataLoadState::Loading;
    error.clear();
    loaded = {};
    workerDone.store(false, std::memory_order_relaxed);
    worker = std::jthread([this](std::stop_token stop) {
        std::string failure = loader(loaded, stop);
        if (failure.empty() && (loaded.channels < 1 || loaded.channels > 2)) {
            failure = "loader produced " + std::to_string(loaded.channels) + " channels (1 or 2 expected)";
        }
        error = std::move(failure);
        workerDone.store(true, std::memory_order_release);
    });
    return true;
}

void AudioClip::UnloadAudioData() {
    if (state == AudioDataLoadState::Loading) {
        WaitForLoad();
    }
    if (!loader) {
        return; // data given at creation cannot be loaded again, so it stays
    }
    samples.reset();
    state = AudioDataLoadState::Unloaded;
}

void AudioClip::FinishLoad() const {
    if (worker.joinable()) {
        worker.join();
    }
    if (error.empty()) {
        samples = std::make_shared<const ClipSamples>(std::move(loaded));
        state = AudioDataLoadState::Loaded;
    } else {
        state = AudioDataLoadState::Failed;
        Log::Error("audio clip '" + name + "': loading failed: " + error);
    }
    loaded = {};
}

AudioDataLoadState AudioClip::LoadState() const {
    if (state == AudioDataLoadState::Loading &&
        (awaitLoadsOnLook || workerDone.load(std::memory_order_acquire))) {
        FinishLoad(); // joins the worker
    }
    return state;
}

void AudioClip::WaitForLoad() {
    if (state == AudioDataLoadState::Loading) {
        worker.join();
        LoadState();
    }
}

std::shared_ptr<const ClipSamples> AudioClip::Samples() const {
    return LoadState() == AudioDataLoadState::Loaded ? samples : nullptr;
}

int AudioClip::Channels() const {
    auto s = Samples();
    return s ? s->data.channels : 0;
}

std::int64_t AudioClip::LengthSamples() const {
    auto s = Samples();
    return s ? s->frames : 0;
}

} // namespace engine
