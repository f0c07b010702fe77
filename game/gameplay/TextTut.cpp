#include "game/gameplay/TextTut.h"

#include "engine/tween/Tween.h"

#include "engine/object/CloneMap.h"
#include "engine/object/FieldList.h"

namespace game {

void TextTut::SetActive(bool active) {
    WorldLabel* label = txt.Get();
    if (!label) {
        return;
    }
    // The running fade is ended rather than held, so it can never resume over the new one.
    GetWorld().Service<engine::TweenManager>().Kill(*label);
    if (!active) {
        engine::Tween::ColorTo(*label, engine::Color::White().WithAlpha(0), 0.2f);
        return;
    }
    label->SetColor(engine::Color::White().WithAlpha(0));
    engine::Tween::ColorTo(*label, engine::Color::White(), 0.5f).SetDelay(1.0f);
}

void TextTut::OnCloned(const engine::CloneMap& map) {
    engine::RemapReferences(*this, map);
}

} // namespace game
