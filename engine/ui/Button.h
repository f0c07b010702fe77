#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

/// A control that calls its listeners when pressed and released over it while interactable.
class Button : public Cloneable<Button, Selectable> {
public:
    /// Called on each click. Listeners are not copied when the button is cloned.
    UiEvent<> onClick;

    Button() = default;
    Button(const Button& other) : Cloneable<Button, Selectable>(other) {}

    void OnPointerClick(const PointerEventData&) override;
};

} // namespace engine
