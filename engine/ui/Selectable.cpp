/*
 * Keeps a control's look in step with its state. The pointer callbacks record pressed and
 * hovering, and ShowState turns these and the interactable checks into a tint and a scale. It runs
 * on each event and again every LateUpdate, so it must be harmless to repeat.
 */
#include "engine/ui/Selectable.h"

#include "engine/object/FieldList.h"
#include "engine/object/GameObject.h"
#include "engine/ui/UiTree.h"

namespace engine {

void Selectable::Awake() {
    if (!targetGraphic) {
        targetGraphic = GetGameObject().GetComponent<Graphic>();
    }
}

bool Selectable::IsInteractable() const {
    return interactable && UiStateOf(GetGameObject()).interactable;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    pressed = true;
    // IsPressed needs both flags, and a press begins over the control.
    hovering = true;
    ShowState();
}

void Selectable::OnPressHover(bool over) {
    hovering = over;
    ShowState();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pressed = false;
    ShowState();
}

void Selectable::OnDisable() {
    // Clearing this before ShowState takes off the pressed scale when the control is disabled in
    // mid-press.
    pressed = false;
    ShowState();
}

// The look follows interactable changes made by game code between presses.
void Selectable::LateUpdate() {
    ShowState();
}

void Selectable::ShowState() {
    const bool usable = IsInteractable();
    const bool down = usable && IsPressed() && IsActiveAndEnabled();
    if (Graphic* g = targetGraphic.Get()) {
        Color tint = Color::White();
        // The disabled tint applies under every transition, even None.
        if (!usable) {
            tint = disabledColor;
        } else if (down && transition == Transition::Tint) {
            tint = pressedColor;
        }
        g->stateTint = tint;
    }
    const bool wantScaled = down && transition == Transition::Scale;
    // Acting only on a change keeps repeated calls from shrinking the control further. A rest
    // scale of 2 becomes 1.88 at 0.94, and release puts back the 2, overwriting any scale set
    // meanwhile.
    if (wantScaled != scaled) {
        Transform& t = GetTransform();
        if (wantScaled) {
            restScale = t.LocalScale();
            t.SetLocalScale(restScale * pressedScale);
        } else {
            t.SetLocalScale(restScale);
        }
        scaled = wantScaled;
    }
}

void Selectable::OnCloned(const CloneMap& map) {
    RemapReferences(*this, map);
}

} // namespace engine
