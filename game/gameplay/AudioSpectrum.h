#pragma once

#include "engine/object/Component.h"

#include <vector>

namespace game {

/// Measures how loud the music is for the beat-reactive decorations: every frame it reads the
/// spectrum of everything the listener hears and publishes the first band, × 100.
class AudioSpectrum : public engine::Cloneable<AudioSpectrum> {
public:
    /// Bands read per frame.
    static constexpr int Bands = 128;
    /// The loudness the decorations follow (the lowest band × 100).
    static inline float spectrumValue = 0;

    std::vector<float> m_audioSpectrum;

protected:
    void Start() override;
    void Update() override;
};

} // namespace game
