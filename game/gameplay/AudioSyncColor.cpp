/*
 * Drives an image's colour from the beats AudioSyncer detects. The base Update may call OnBeat,
 * which starts a tween; until that tween completes and clears m_isBeat, the easing toward
 * restColor stays off.
 */
#include "game/gameplay/AudioSyncColor.h"

#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/tween/Tween.h"

#include <algorithm>

namespace game {

void AudioSyncColor::Start() {
    m_img = GetGameObject().GetComponent<engine::Image>();
}

void AudioSyncColor::Update() {
    AudioSyncer::Update();
    engine::Image* image = m_img.Get();
    if (m_isBeat || !image) {
        return;
    }
    const float t = std::min(1.0f, restSmoothTime * GetWorld().GetTime().DeltaTime());
    image->SetColor(engine::Lerp(image->GetColor(), restColor, t));
}

void AudioSyncColor::OnBeat() {
    AudioSyncer::OnBeat();
    engine::Image* image = m_img.Get();
    // No tween will run to clear the flag, so it is cleared here.
    if (!image) {
        m_isBeat = false;
        return;
    }
    engine::Color beat = engine::Color::White();
    if (!beatColors.empty()) {
        randomState = randomState * 1103515245u + 12345u; // a small LCG: the pick only needs variety
        // The high bits are used because the low bits of such a generator repeat after few steps.
        m_randomIndx = static_cast<int>((randomState >> 16) % beatColors.size());
        beat = beatColors[static_cast<std::size_t>(m_randomIndx)];
    }
    beatMotion.Kill();
    beatMotion =
        engine::Tween::ColorTo(*image, beat, timeToBeat).SetEase(engine::Ease::Linear).OnComplete([this] {
            m_isBeat = false;
        });
}

} // namespace game
