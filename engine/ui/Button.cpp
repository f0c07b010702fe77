/*
 * Passes a routed click on to the onClick listeners, unless the button is inactive, disabled or
 * not interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable()) {
        onClick.Invoke();
    }
}

} // namespace engine
