#pragma once

#include "engine/object/Component.h"

namespace game {

/// Base of the decorations that move with the music: a beat is the loudness crossing `bias`
/// (either way) at least `timeStep` seconds after the last beat.
class AudioSyncer : public engine::Component {
public:
    /// Loudness threshold (AudioSpectrum::spectrumValue units).
    float bias = 10;
    /// Least time between beats, seconds.
    float timeStep = 0.15f;
    /// Seconds to reach the beat pose.
    float timeToBeat = 0.05f;
    /// How fast the rest pose returns (fraction per second).
    float restSmoothTime = 2;

    float m_previousAudioValue = 0;
    float m_audioValue = 0;
    float m_timer = 0;
    bool m_isBeat = false;

protected:
    /// Watches for beats; derived classes run this first.
    void Update() override;
    /// A beat: restarts the timer and marks the beat.
    virtual void OnBeat();
};

} // namespace game
