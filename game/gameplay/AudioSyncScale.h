#pragma once

#include "engine/base/Math.h"
#include "engine/tween/TweenHandle.h"
#include "game/gameplay/AudioSyncer.h"

namespace game {

/// Pulses its object's scale to `beatScale` on each beat and eases back to `restScale`.
class AudioSyncScale : public engine::Cloneable<AudioSyncScale, AudioSyncer> {
public:
    engine::Vector3 beatScale{1.1f, 1.1f, 1};
    engine::Vector3 restScale{1, 1, 1};

protected:
    void Update() override;
    void OnBeat() override;

private:
    engine::TweenHandle beatMotion;
};

} // namespace game
