#pragma once

#include "engine/base/Math.h"
#include "engine/object/Handle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "game/gameplay/AudioSyncer.h"

#include <vector>

namespace game {

/// Tints the image on its object with a random beat colour on each beat and eases back to
/// `restColor`.
class AudioSyncColor : public engine::Cloneable<AudioSyncColor, AudioSyncer> {
public:
    /// Picked at random per beat (white when empty).
    std::vector<engine::Color> beatColors;
    engine::Color restColor = engine::Color::White();
    int m_randomIndx = 0;
    engine::Handle<engine::Image> m_img;

protected:
    void Start() override;
    void Update() override;
    void OnBeat() override;

private:
    engine::TweenHandle beatMotion;
    unsigned randomState = 12345;
};

} // namespace game
