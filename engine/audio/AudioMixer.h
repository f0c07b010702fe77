#pragma once

// The mixer, split in two halves that share no lock.
//
// Main side (AudioMixer's public API, AudioSource): the main thread owns every source. A call
// such as Play or SetTimeSamples becomes a MixerCommand (plain data) appended to a pending list.
// Once a frame, in the world's Render phase, Publish() copies the pending commands into a
// single-producer single-consumer ring and commits them in one release store, so the audio
// side sees a frame's changes together.
//
// Audio side (Render, MixerVoices): each Render first drains the ring, then mixes fixed arrays
// of voices into the caller's buffer, applies the bus and master volumes, clamps to -1..1 and
// appends the output to the spectrum history. It never locks and never allocates, so it can
// run on the device's audio thread. After the mix it stores, per source slot, one packed atomic
// word: the last transport command applied, whether it plays and the exact frame position.
// A source reports that word as its position; until the audio side has applied the source's
// latest transport command the source answers from what it asked for (the seek target, 0 after
// Stop), so a read straight after a write reads the write.
//
// Lifetime of samples: voices read clip samples through raw pointers. The main side keeps every
// ClipSamples it has sent in a retention list and frees one only when no source holds it, the
// audio side has consumed the last command naming it, and no voice counts itself a user.
//
// Headless: the driver calls Render(buffer, 800) once per frame on the main thread (48000 / 60);
// the code is the same, so the output and the positions are the same as on a device.
// Sample rate: AudioSampleRate (48000 Hz) everywhere; nothing is resampled.
// A clip that is not loaded when played plays silence and reports position 0 until it is
// played again after loading.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/audio/MixerCommand.h"
#include "engine/audio/MixerVoices.h"
#include "engine/audio/SpectrumAnalyzer.h"
#include "engine/audio/SpscRing.h"
#include "engine/object/World.h"

#include <atomic>
#include <memory>
#include <span>
#include <vector>

namespace engine {

class AudioSource;

/// Mixes every playing AudioSource of a world into interleaved stereo float at AudioSampleRate.
class AudioMixer : public WorldService {
public:
    explicit AudioMixer(World& world);
    ~AudioMixer() override;

    /// Audio side: renders `frames` frames of interleaved stereo into `out` (overwritten).
    /// Called by the device's callback, or once a frame by a headless driver.
    void Render(float* out, int frames);
    /// Main thread: hands this frame's commands to the audio side. Runs in the Render phase of
    /// the world's frame; calling it more often is harmless.
    void Publish();

    /// Hands every rendered block to `recorder` from now on (null stops). The recorder is called
    /// on the thread that renders, so give it one only while the mixer is pulled headless, on
    /// the main thread.
    void SetRecorder(AudioRecorder* recorder_) { recorder.store(recorder_, std::memory_order_release); }

    /// Main thread: overall volume, 0..1 (default 1).
    void SetMasterVolume(float volume);
    float MasterVolume() const { return masterVolume.load(std::memory_order_relaxed); }
    /// Main thread: volume of one bus, 0..1 (default 1).
    void SetBusVolume(AudioBus bus, float volume);
    float BusVolume(AudioBus bus) const { return busVolume[int(bus)].load(std::memory_order_relaxed); }

    /// The spectrum of the output, see SpectrumAnalyzer (128 values is usual; channel 0 is left).
    void GetSpectrumData(std::span<float> out, int channel) const { spectrum.GetSpectrumData(out, channel); }
    /// Frames rendered since creation (the audio side's clock).
    std::int64_t RenderedFrames() const { return renderedFrames.load(std::memory_order_acquire); }

    /// Device side: the output plays in real time with `frames` of output latency (what is rendered
    /// waits that long in the device's buffers before it is heard). Without a call (headless, where
    /// the driver pulls the mixer on the main thread) what is rendered counts as heard at once.
    void SetOutputLatency(int frames);
    int OutputLatency() const { return outputLatency.load(std::memory_order_relaxed); }
    /// Whether the output is running: a device plays what the mixer renders in real time, or a
    /// headless driver pulls it every frame. An open device can be stopped: a browser starts its
    /// sound suspended until the player first touches the page. What must start in time with the
    /// music waits for this, as it waits for its clip to load. True until the backend says otherwise.
    void SetOutputRunning(bool running) { outputRunning.store(running, std::memory_order_relaxed); }
    bool OutputRunning() const { return outputRunning.load(std::memory_order_relaxed); }
    /// Main thread: frames rendered but not yet heard at `nowNanos` (a steady-clock reading): the
    /// latency, less the time since the last render, never below 0 nor above what was rendered.
    /// 0 headless.
    std::int64_t UnheardFrames(std::int64_t nowNanos) const;
    /// A steady-clock reading in nanoseconds, the clock UnheardFrames is read against.
    static std::int64_t SteadyNanos();
    /// Main thread: where `source` is as the player hears it at `nowNanos`, in frames of its clip:
    /// its position less the frames not yet heard, both read from the same render. (Read one by
    /// one, a render finishing between the two reads puts the answer a whole buffer off.)
    std::int64_t HeardSamples(const AudioSource& source, std::int64_t nowNanos) const;
    /// Clip sample blocks kept alive for the audio side (for tests and leak checks).
    std::size_t RetainedClipCount() const { return retained.size(); }

    // For AudioSource.
    /// A free source slot, or -1 when every slot is taken (logged).
    int AcquireSlot();
    void ReleaseSlot(int slot);
    /// Queues a command; `clip` keeps the samples it names alive for the audio side.
    void Send(MixerCommand command, const std::shared_ptr<const ClipSamples>& clip = nullptr);
    /// The next transport sequence number.
    std::uint16_t NextSeq() { return ++seqCounter; }
    VoiceReport Report(int slot) const {
        return VoiceReport::Unpack(reports[slot].load(std::memory_order_acquire));
    }

private:
    static constexpr std::size_t RingCapacity = 1024;

    void CollectRetained();

    World& world;
    int hookId = 0;

    // Main side.
    std::vector<MixerCommand> pending;
    struct Retained {
        std::shared_ptr<const ClipSamples> samples;
        std::uint64_t lastCommand; // index of the last command that named it
    };
    std::vector<Retained> retained;
    std::uint64_t commandsSent = 0;
    bool slotUsed[MixerVoices::MaxSlots] = {};
    std::uint16_t seqCounter = 0;
    bool warnedFull = false;

    // Shared.
    SpscRing<MixerCommand, RingCapacity> ring;
    std::atomic<std::uint64_t> commandsConsumed{0};
    std::atomic<std::uint64_t> reports[MixerVoices::MaxSlots] = {};
    std::atomic<float> masterVolume{1};
    std::atomic<float> busVolume[int(AudioBus::Count)] = {1, 1};
    std::atomic<std::int64_t> renderedFrames{0};
    std::atomic<AudioRecorder*> recorder{nullptr};
    std::atomic<std::int64_t> lastRenderNanos{0}; // steady clock at the end of the last Render
    std::atomic<int> outputLatency{-1};           // -1: not a real-time device
    std::atomic<bool> outputRunning{true};
    // Odd while a render publishes the positions and its stamp (a sequence lock): a reader that
    // sees it change reads again, so positions and stamp always come from one render.
    std::atomic<std::uint32_t> renderSeq{0};
    SpectrumAnalyzer spectrum;

    // Audio side.
    MixerVoices voices;
};

} // namespace engine
