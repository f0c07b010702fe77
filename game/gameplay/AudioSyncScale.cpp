/*
 * Scales an object on the beats AudioSyncer detects: OnBeat tweens to beatScale, and Update eases
 * back once the tween's completion clears m_isBeat.
 */
#include "game/gameplay/AudioSyncScale.h"

#include "engine/object/World.h"
#include "engine/tween/Tween.h"

#include <algorithm>

namespace game {

void AudioSyncScale::Update() {
    AudioSyncer::Update();
    if (m_isBeat) {
        return;
    }
    // Capped at 1 against overshoot: at rate 2, a 0.8 s frame gives 1, not 1.6.
    const float t = std::min(1.0f, restSmoothTime * GetWorld().GetTime().DeltaTime());
    GetTransform().SetLocalScale(engine::Lerp(GetTransform().LocalScale(), restScale, t));
}

void AudioSyncScale::OnBeat() {
    AudioSyncer::OnBeat();
    beatMotion.Kill();
    beatMotion = engine::Tween::Scale(GetTransform(), beatScale, timeToBeat)
                     .SetEase(engine::Ease::Linear)
                     .OnComplete([this] { m_isBeat = false; });
}

} // namespace game
