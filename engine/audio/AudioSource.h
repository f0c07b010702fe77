#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerCommand.h"
#include "engine/object/Component.h"

#include <cstdint>
#include <memory>

namespace engine {

class AudioMixer;

/// Plays a clip through its world's AudioMixer. Positions are exact to the sample: they are the
/// audio side's own frame counter (see AudioMixer.h). Pitch is always 1.
///
/// Play() while stopped starts at the position set by SetTime (0 otherwise); while playing or
/// paused it restarts from 0. A clip that ends without `loop` stops and returns to 0. Disabling
/// the component stops it. Stop and Pause act on its one-shots too; IsPlaying looks at the main
/// clip only.
class AudioSource : public Cloneable<AudioSource> {
public:
    AudioSource() = default;
    /// Copies the settings (clip, volume, loop, mute, pan, bus, playOnAwake); the copy is stopped.
    AudioSource(const AudioSource& other);

    /// The clip Play uses; changing it stops the source.
    void SetClip(std::shared_ptr<AudioClip> clip);
    const std::shared_ptr<AudioClip>& Clip() const { return clip; }

    /// Volume 0..1 (default 1); values outside are clamped.
    void SetVolume(float value);
    float Volume() const { return volume; }
    /// Balance -1 (left) .. 1 (right), default 0; clamped.
    void SetPanStereo(float value);
    float PanStereo() const { return pan; }
    /// Start again at 0 when the clip ends (default false).
    void SetLoop(bool value);
    bool Loop() const { return loop; }
    /// Silences the source while it keeps playing (default false).
    void SetMute(bool value);
    bool Mute() const { return mute; }
    /// Which bus's volume applies (default Sound).
    void SetBus(AudioBus value);
    AudioBus Bus() const { return bus; }
    /// Play when the component is enabled (default false).
    bool playOnAwake = false;

    /// Plays the clip (see the class comment for where it starts).
    void Play() { Play(0.0); }
    /// Plays after `delaySeconds` of audio time (sample-exact; the wait is not game time).
    void Play(double delaySeconds);
    void Pause();
    /// Continues a paused source from where it stopped.
    void UnPause();
    /// Stops and returns to 0; one-shots of this source stop too.
    void Stop();
    /// True while the main clip plays (or waits out its delay); false when paused or stopped.
    bool IsPlaying() const;
    /// Plays `clip` once on top of whatever plays, at Volume() × `volumeScale`.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1);

    /// Playback position in seconds.
    double Time() const { return double(TimeSamples()) / AudioSampleRate; }
    /// Moves the playback position, in seconds; clamped to the clip.
    void SetTime(double seconds);
    /// Playback position in frames, exact.
    std::int64_t TimeSamples() const;
    /// Moves the playback position, in frames; clamped to 0..length - 1 (0 when not loaded).
    void SetTimeSamples(std::int64_t frames);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioMixer* Mixer() const;
    bool EnsureSlot();
    void SendParams();
    void SendTransport(MixerCommand::Kind kind, std::int64_t frame = 0, std::int64_t delay = 0,
                       const std::shared_ptr<const ClipSamples>& samples = nullptr);
    bool AudioCaughtUp(VoiceReport& report) const;

    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    float pan = 0;
    bool loop = false;
    bool mute = false;
    AudioBus bus = AudioBus::Sound;

    int slot = -1;
    std::uint16_t lastSeq = 0;
    bool paused = false;
    // What the main side asked for, answered until the audio side has applied it.
    bool expectedPlaying = false;
    std::int64_t expectedPosition = 0;
};

} // namespace engine
