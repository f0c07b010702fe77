#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

/// An on/off control flipped by a click; the check graphic is shown while on.
class Toggle : public Cloneable<Toggle, Selectable> {
public:
    Toggle() = default;
    Toggle(const Toggle& other)
        : Cloneable<Toggle, Selectable>(other), checkmark(other.checkmark), isOn(other.isOn) {}

    /// Called with the new state whenever it changes.
    UiEvent<bool> onValueChanged;
    /// Shown while on (optional).
    Handle<Graphic> checkmark;
    /// The fields a prefab sets by name (besides `isOn`), the control's own included.
    template <class Field> void Fields(Field&& field) {
        Selectable::Fields(field);
        field("checkmark", checkmark);
    }
    void OnCloned(const CloneMap& map) override;

    bool IsOn() const { return isOn; }
    /// Sets the state and notifies the listeners when it changed.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEventData&) override;

protected:
    void Start() override { SetIsOnWithoutNotify(isOn); }

private:
    bool isOn = false;
};

} // namespace engine
