#pragma once

#include "engine/object/CloneMap.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

/// The base of controls: interactable or not, with a look while pressed and while disabled.
class Selectable : public Component, public PointerHandler {
public:
    /// How a pressed control shows it is pressed.
    enum class Transition { None, Tint, Scale };

    /// Responds to the pointer (default true).
    bool interactable = true;
    /// Interactable and allowed by the canvas groups above it.
    bool IsInteractable() const;
    /// The graphic that shows the state (default: the first graphic on this object).
    Handle<Graphic> targetGraphic;
    /// A clone points at its own graphic, not the original's.
    /// The fields a prefab sets by name (besides `transition`); reading a prefab and OnCloned
    /// both walk this list.
    template <class Field> void Fields(Field&& field) {
        field("interactable", interactable);
        field("targetGraphic", targetGraphic);
        field("pressedColor", pressedColor);
        field("disabledColor", disabledColor);
        field("pressedScale", pressedScale);
    }
    void OnCloned(const CloneMap& map) override;
    Transition transition = Transition::Tint;
    /// Tint while pressed (default a light grey).
    Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1);
    /// Tint while not interactable (default half-transparent grey).
    Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);
    /// Scale while pressed with the Scale transition (default 0.94).
    float pressedScale = 0.94f;

    bool IsPressed() const { return pressed && hovering; }

    bool HandlesPress() const override { return true; }
    void OnPointerDown(const PointerEventData&) override;
    void OnPressHover(bool over) override;
    void OnPointerUp(const PointerEventData&) override;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void ShowState();

    bool pressed = false;
    bool hovering = false;
    bool scaled = false;
    Vector3 restScale;
};

} // namespace engine
