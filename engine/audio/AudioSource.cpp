/*
 * Turns calls on a source into mixer commands and answers questions about its state. The first
 * Play, seek or one-shot takes a mixer slot, which the source keeps until OnDestroy; before that
 * the setters only store their values. Each transport call notes the state it expects, then sends
 * a command with a new sequence number. IsPlaying and TimeSamples answer from the audio side's
 * report once its number matches, and from the expected state until then.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioMixer.h"
#include "engine/base/Math.h"
#include "engine/object/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The slot, sequence number and expected state keep their defaults, so the copy takes a slot of
// its own on first use instead of steering this one's voice.
AudioSource::AudioSource(const AudioSource& other)
    : Cloneable<AudioSource>(other), playOnAwake(other.playOnAwake), clip(other.clip), volume(other.volume),
      pan(other.pan), loop(other.loop), mute(other.mute), bus(other.bus) {}

AudioMixer* AudioSource::Mixer() const {
    return &GetWorld().Service<AudioMixer>();
}

bool AudioSource::EnsureSlot() {
    if (slot < 0) {
        slot = Mixer()->AcquireSlot();
        if (slot >= 0) {
            // Settings made before there was a slot were never sent, so they go first and the
            // command that follows plays with them.
            SendParams();
        }
    }
    return slot >= 0;
}

void AudioSource::SendParams() {
    if (slot < 0) {
        return;
    }
    MixerCommand c;
    c.kind = MixerCommand::Kind::Params;
    c.slot = std::uint16_t(slot);
    c.volume = volume;
    c.pan = pan;
    c.loop = loop;
    c.mute = mute;
    c.bus = bus;
    Mixer()->Send(c);
}

void AudioSource::SendTransport(MixerCommand::Kind kind, std::int64_t frame, std::int64_t delay,
                                const std::shared_ptr<const ClipSamples>& samples) {
    AudioMixer* mixer = Mixer();
    MixerCommand c;
    c.kind = kind;
    c.slot = std::uint16_t(slot);
    // From here until the audio side reports this number, AudioCaughtUp is false. Callers
    // therefore read IsPlaying and TimeSamples, and set the expected fields, before they call
    // this.
    c.seq = lastSeq = mixer->NextSeq();
    c.frame = frame;
    c.delay = delay;
    mixer->Send(c, samples);
}

bool AudioSource::AudioCaughtUp(VoiceReport& report) const {
    if (slot < 0) {
        return false;
    }
    report = Mixer()->Report(slot);
    return report.seq == lastSeq;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> value) {
    if (value == clip) {
        return;
    }
    // A stopped source with a seek position is stopped as well, or the new clip would start at the
    // old clip's offset.
    if (slot >= 0 && (IsPlaying() || paused || TimeSamples() != 0)) {
        Stop();
    }
    clip = std::move(value);
}

void AudioSource::SetVolume(float value) {
    volume = Clamp01(value);
    SendParams();
}

void AudioSource::SetPanStereo(float value) {
    pan = std::clamp(value, -1.0f, 1.0f);
    SendParams();
}

void AudioSource::SetLoop(bool value) {
    loop = value;
    SendParams();
}

void AudioSource::SetMute(bool value) {
    mute = value;
    SendParams();
}

void AudioSource::SetBus(AudioBus value) {
    bus = value;
    SendParams();
}

void AudioSource::Play(double delaySeconds) {
    if (!clip || !EnsureSlot()) {
        return;
    }
    // Read before the fields below change. A source stopped and moved to frame 24000 starts there;
    // one that plays or is paused starts at 0.
    const std::int64_t start = (IsPlaying() || paused) ? 0 : TimeSamples();
    // 0.5 seconds become 24000 frames; a negative delay counts as none.
    const auto delay = std::int64_t(std::llround(std::max(0.0, delaySeconds) * AudioSampleRate));
    auto samples = clip->Samples();
    paused = false;
    expectedPlaying = true;
    expectedPosition = samples ? start : 0;
    SendTransport(MixerCommand::Kind::Play, expectedPosition, delay, samples);
}

void AudioSource::Pause() {
    if (slot < 0 || !IsPlaying()) {
        return;
    }
    // Taken while the report still matches lastSeq; after SendTransport it would give back the
    // older expected value.
    expectedPosition = TimeSamples();
    expectedPlaying = false;
    paused = true;
    SendTransport(MixerCommand::Kind::Pause);
}

void AudioSource::UnPause() {
    if (slot < 0 || !paused) {
        return;
    }
    expectedPosition = TimeSamples();
    expectedPlaying = true;
    paused = false;
    SendTransport(MixerCommand::Kind::UnPause);
}

void AudioSource::Stop() {
    if (slot < 0) {
        return;
    }
    paused = false;
    expectedPlaying = false;
    expectedPosition = 0;
    SendTransport(MixerCommand::Kind::Stop);
}

bool AudioSource::IsPlaying() const {
    VoiceReport report;
    return AudioCaughtUp(report) ? report.playing : expectedPlaying;
}

std::int64_t AudioSource::TimeSamples() const {
    VoiceReport report;
    return AudioCaughtUp(report) ? report.position : expectedPosition;
}

void AudioSource::SetTime(double seconds) {
    SetTimeSamples(std::llround(seconds * AudioSampleRate));
}

void AudioSource::SetTimeSamples(std::int64_t frames) {
    if (!EnsureSlot()) {
        return;
    }
    const std::int64_t length = clip ? clip->LengthSamples() : 0;
    // With a clip of 48000 frames, a request for 60000 lands on 47999 and a negative one on 0.
    const std::int64_t target = length > 0 ? std::clamp<std::int64_t>(frames, 0, length - 1) : 0;
    // A seek moves only the position, so the playing state carries over, whichever side it was
    // answered from.
    expectedPlaying = IsPlaying();
    expectedPosition = target;
    SendTransport(MixerCommand::Kind::Seek, target);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || !EnsureSlot()) {
        return;
    }
    // No sequence number is taken: a one-shot leaves the main clip's reported state and position
    // as they are.
    MixerCommand c;
    c.kind = MixerCommand::Kind::OneShot;
    c.slot = std::uint16_t(slot);
    c.volume = std::max(0.0f, volumeScale);
    Mixer()->Send(c, oneShot->Samples());
}

void AudioSource::OnEnable() {
    if (playOnAwake) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    if (slot >= 0) {
        if (auto* mixer = GetWorld().FindService<AudioMixer>()) {
            mixer->ReleaseSlot(slot);
        }
        slot = -1;
    }
}

} // namespace engine
