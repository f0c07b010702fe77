#include "game/gameplay/ComboCounter.h"

#include "engine/object/CloneMap.h"
#include "engine/object/FieldList.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "game/gameplay/MatchJudgements.h"
#include "game/gameplay/WorldLabel.h"

#include <algorithm>
#include <charconv>

namespace game {

void ComboCounter::OnEnable() {
    // While hidden, the labels keep ready what they show from the tenth hit on: the number's
    // digit cells and the word, so the first combo of a match rasterises nothing.
    if (WorldLabel* label = number.Get()) {
        label->readyText = "0";
    }
    if (WorldLabel* label = caption.Get(); label && label->readyText.empty()) {
        label->readyText = label->text;
    }
    shown = -1;
    pulse = 0;
    Show(MatchJudgements::Current().combo);
}

void ComboCounter::LateUpdate() {
    const int combo = MatchJudgements::Current().combo;
    if (combo != shown) {
        if (combo > shown && combo >= MatchJudgements::ComboShownFrom) {
            pulse = PulseSeconds;
        }
        Show(combo);
    }
    if (pulse > 0) {
        pulse = std::max(0.0f, pulse - GetWorld().GetTime().UnscaledDeltaTime());
    }
    const float scale = 1 + PulseScale * (pulse / PulseSeconds);
    GetTransform().SetLocalScale({scale, scale, 1});
}

void ComboCounter::Show(int combo) {
    shown = combo;
    const bool visible = combo >= MatchJudgements::ComboShownFrom;
    if (WorldLabel* label = number.Get()) {
        // A short number fits the string's own buffer: no allocation per hit.
        char digits[12];
        const auto end = std::to_chars(digits, digits + sizeof digits, combo).ptr;
        if (visible) {
            label->text.assign(digits, end);
        } else {
            label->text.clear();
        }
    }
    if (WorldLabel* label = caption.Get()) {
        if (visible) {
            label->text.assign(label->readyText);
        } else {
            label->text.clear();
        }
    }
}

void ComboCounter::OnCloned(const engine::CloneMap& map) {
    engine::RemapReferences(*this, map);
}

} // namespace game
