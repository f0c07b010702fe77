#include "game/gameplay/AudioSpectrum.h"

#include "engine/audio/AudioMixer.h"
#include "engine/object/World.h"

namespace game {

void AudioSpectrum::Start() {
    m_audioSpectrum.assign(Bands, 0.0f);
}

void AudioSpectrum::Update() {
    if (m_audioSpectrum.empty()) {
        return;
    }
    // The analyzer applies the Blackman-Harris window itself; channel 0 is the left one.
    GetWorld().Service<engine::AudioMixer>().GetSpectrumData(m_audioSpectrum, 0);
    spectrumValue = m_audioSpectrum[0] * 100;
}

} // namespace game
