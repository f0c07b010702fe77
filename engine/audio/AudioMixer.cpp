/*
 * Carries voice commands from the game's side to the audio side and mixes the voices into clipped
 * stereo. Send queues commands, Publish moves them into a ring once per Render phase, and Render
 * applies them before it mixes. Commands hold raw sample pointers, so `retained` owns the samples
 * until the audio side is done with them. Render publishes positions and timing under the sequence
 * number `renderSeq`, from which HeardSamples works out what the listener hears now.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/AudioSource.h"

#include "engine/base/Log.h"
#include "engine/base/Math.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace engine {

AudioMixer::AudioMixer(World& world_) : world(world_) {
    pending.reserve(RingCapacity);
    retained.reserve(64);
    hookId = world.AddPhaseHook(FramePhase::Render, [this] { Publish(); });
}

// The hook captures `this`, so it must not outlive the mixer.
AudioMixer::~AudioMixer() {
    world.RemovePhaseHook(hookId);
}

void AudioMixer::SetMasterVolume(float volume) {
    masterVolume.store(Clamp01(volume), std::memory_order_relaxed);
}

void AudioMixer::SetBusVolume(AudioBus bus, float volume) {
    busVolume[int(bus)].store(Clamp01(volume), std::memory_order_relaxed);
}

int AudioMixer::AcquireSlot() {
    for (int i = 0; i < MixerVoices::MaxSlots; ++i) {
        if (!slotUsed[i]) {
            slotUsed[i] = true;
            return i;
        }
    }
    Log::Error("audio mixer: all " + std::to_string(MixerVoices::MaxSlots) +
               " source slots are in use; this audio source stays silent");
    return -1;
}

// Accepts the -1 of a failed AcquireSlot and ignores a second release. The Release command is
// queued before the slot becomes free, so commands of its next user come after it.
void AudioMixer::ReleaseSlot(int slot) {
    if (slot < 0 || !slotUsed[slot]) {
        return;
    }
    MixerCommand c;
    c.kind = MixerCommand::Kind::Release;
    c.slot = std::uint16_t(slot);
    c.seq = NextSeq();
    Send(c);
    slotUsed[slot] = false;
}

void AudioMixer::Send(MixerCommand command, const std::shared_ptr<const ClipSamples>& clip) {
    command.clip = clip.get();
    // The command's place in the whole stream: with 10 sent and 3 pending it is 13, and it has
    // been applied once `commandsConsumed` reaches 14.
    const std::uint64_t index = commandsSent + pending.size();
    if (clip) {
        auto it = std::find_if(retained.begin(), retained.end(),
                               [&](const Retained& r) { return r.samples.get() == clip.get(); });
        if (it == retained.end()) {
            retained.push_back({clip, index});
        } else {
            it->lastCommand = index;
        }
    }
    pending.push_back(command);
}

void AudioMixer::Publish() {
    std::size_t pushed = 0;
    while (pushed < pending.size() && ring.TryPush(pending[pushed])) {
        ++pushed;
    }
    ring.Commit();
    // Raised by as much as `pending` shrinks, so the indices given out by Send stay right.
    // Commands that did not fit keep their order and go first next time.
    commandsSent += pushed;
    pending.erase(pending.begin(), pending.begin() + std::ptrdiff_t(pushed));
    if (!pending.empty() && !warnedFull) {
        warnedFull = true; // a stalled renderer would repeat this every frame
        Log::Warning("audio mixer: command ring is full; is anything rendering the mixer?");
    }
    CollectRetained();
    // Long clips kept in mapped files let go of what has played (see ClipSamples).
    for (const Retained& r : retained) {
        r.samples->ReleasePlayed();
    }
}

void AudioMixer::CollectRetained() {
    // Pairs with the release in Render: what applying these commands did is visible before
    // `audioUsers` is read below.
    const std::uint64_t consumed = commandsConsumed.load(std::memory_order_acquire);
    std::erase_if(retained, [&](const Retained& r) {
        // Samples go only when nobody else owns them, the last command naming them has been
        // applied and no voice reads them. Dropping any of the three tests could free samples
        // still in use.
        return r.samples.use_count() == 1 && r.lastCommand < consumed &&
               r.samples->audioUsers.load(std::memory_order_acquire) == 0;
    });
}

void AudioMixer::Render(float* out, int frames) {
    std::uint64_t consumed = 0;
    MixerCommand command;
    while (ring.TryPop(command)) {
        voices.Apply(command);
        ++consumed;
    }
    if (consumed) {
        // Counted after the commands are applied, since the count allows CollectRetained to free
        // samples.
        commandsConsumed.fetch_add(consumed, std::memory_order_release);
    }

    std::memset(out, 0, sizeof(float) * std::size_t(frames) * AudioOutputChannels);
    const float master = masterVolume.load(std::memory_order_relaxed);
    float busGain[int(AudioBus::Count)];
    for (int b = 0; b < int(AudioBus::Count); ++b) {
        busGain[b] = busVolume[b].load(std::memory_order_relaxed) * master;
    }
    voices.Mix(out, frames, busGain);
    for (int i = 0; i < frames * AudioOutputChannels; ++i) {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
    spectrum.Push(out, frames);
    if (AudioRecorder* tap = recorder.load(std::memory_order_acquire)) {
        tap->Append(out, frames);
    }

    const std::uint32_t seq = renderSeq.load(std::memory_order_relaxed);
    // Odd while the reports and times are being written, even again at the end; the fence keeps
    // those writes from showing before the odd number.
    renderSeq.store(seq + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    for (int s = 0; s < MixerVoices::MaxSlots; ++s) {
        // After any command all slots are reported, so one that was just released also gets its
        // final state out.
        if (voices.IsSlotUsed(s) || consumed) {
            reports[s].store(voices.Report(s).Pack(), std::memory_order_release);
        }
    }
    if (outputLatency.load(std::memory_order_relaxed) >= 0) {
        lastRenderNanos.store(SteadyNanos(), std::memory_order_relaxed);
    }
    renderedFrames.fetch_add(frames, std::memory_order_release);
    renderSeq.store(seq + 2, std::memory_order_release);
}

std::int64_t AudioMixer::HeardSamples(const AudioSource& source, std::int64_t nowNanos) const {
    for (int attempt = 0;; ++attempt) {
        const std::uint32_t before = renderSeq.load(std::memory_order_acquire);
        const std::int64_t position = source.TimeSamples();
        const std::int64_t unheard = UnheardFrames(nowNanos);
        std::atomic_thread_fence(std::memory_order_acquire);
        const bool consistent = (before & 1) == 0 && renderSeq.load(std::memory_order_relaxed) == before;
        // A matching even number before and after means position and timing belong to the same
        // render. After 1000 retries the latest pair is used as it is, so the caller cannot hang.
        if (consistent || attempt >= 1000) {
            return position - unheard;
        }
        if (attempt > 16) {
            std::this_thread::yield(); // the audio thread is publishing (a few hundred ns)
        }
    }
}

void AudioMixer::SetOutputLatency(int frames) {
    outputLatency.store(std::max(0, frames), std::memory_order_relaxed);
}

std::int64_t AudioMixer::SteadyNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::int64_t AudioMixer::UnheardFrames(std::int64_t nowNanos) const {
    const int latency = outputLatency.load(std::memory_order_relaxed);
    if (latency <= 0) {
        return 0;
    }
    const std::int64_t rendered = renderedFrames.load(std::memory_order_acquire);
    const std::int64_t at = lastRenderNanos.load(std::memory_order_relaxed);
    // Since the last render the device has played on in real time.
    const std::int64_t since = std::max<std::int64_t>(0, nowNanos - at) * AudioSampleRate / 1000000000;
    // With a latency of 2400 frames and the last render 10 ms ago, 480 have played since and 1920
    // are unheard. No more can be unheard than was ever rendered, which matters just after the
    // start.
    return std::clamp<std::int64_t>(latency - since, 0, std::min<std::int64_t>(latency, rendered));
}

} // namespace engine
