/*
 * Flips a state on click, shows it by enabling the check graphic and notifies listeners only on a
 * real change.
 */
#include "engine/ui/Toggle.h"

#include "engine/object/FieldList.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == isOn) {
        return;
    }
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    if (Graphic* g = checkmark.Get()) {
        g->SetEnabled(isOn);
    }
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable()) {
        SetIsOn(!isOn);
    }
}

void Toggle::OnCloned(const CloneMap& map) {
    // The object is a Toggle here, so its own Fields list, checkmark included, is walked.
    RemapReferences(*this, map);
}

} // namespace engine
