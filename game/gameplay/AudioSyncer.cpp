/*
 * Detects beats by comparing this frame's loudness with the last one's and calls the virtual
 * OnBeat on a crossing.
 */
#include "game/gameplay/AudioSyncer.h"

#include "engine/object/World.h"
#include "game/gameplay/AudioSpectrum.h"

namespace game {

void AudioSyncer::Update() {
    m_previousAudioValue = m_audioValue;
    m_audioValue = AudioSpectrum::spectrumValue;
    const bool fell = m_previousAudioValue > bias && m_audioValue <= bias;
    const bool rose = m_previousAudioValue <= bias && m_audioValue > bias;
    // A crossing that comes too early is dropped, not postponed, since the previous value moves on
    // next frame.
    if ((fell || rose) && m_timer > timeStep) {
        OnBeat();
    }
    m_timer += GetWorld().GetTime().DeltaTime();
}

void AudioSyncer::OnBeat() {
    m_timer = 0;
    m_isBeat = true;
}

} // namespace game
