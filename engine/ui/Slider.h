#pragma once

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

/// A horizontal control with a value 0..1 set by pressing or dragging along it. The fill rect
/// stretches from the left to the value; the handle rect sits at the value.
class Slider : public Cloneable<Slider, Selectable> {
public:
    Slider() { transition = Transition::None; }
    Slider(const Slider& other)
        : Cloneable<Slider, Selectable>(other), fillRect(other.fillRect), handleRect(other.handleRect),
          value(other.value) {}

    /// Called with the new value whenever it changes.
    UiEvent<float> onValueChanged;
    /// Stretched from the left edge to the value (optional).
    Handle<RectTransform> fillRect;
    /// Placed at the value (optional).
    Handle<RectTransform> handleRect;
    /// The fields a prefab sets by name (besides `value`), the control's own included.
    template <class Field> void Fields(Field&& field) {
        Selectable::Fields(field);
        field("fillRect", fillRect);
        field("handleRect", handleRect);
    }
    void OnCloned(const CloneMap& map) override;

    float GetValue() const { return value; }
    /// Sets the value (clamped to 0..1) and notifies the listeners when it changed.
    void SetValue(float v);
    /// Sets the value without notifying.
    void SetValueWithoutNotify(float v);

    bool HandlesDrag() const override { return true; }
    bool DragsOnPress() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

protected:
    void Start() override { ShowValue(); }

private:
    void SetFromScreen(Vector2 screen);
    void ShowValue();

    float value = 0;
};

} // namespace engine
