/*
 * Turns a press or drag position into a value from 0 to 1 and shows it by moving the anchors of
 * the fill and handle rects. Pointer input goes through SetFromScreen to SetValue, which notifies
 * listeners only on a change, while SetValueWithoutNotify stores and redraws silently.
 */
#include "engine/ui/Slider.h"

#include "engine/object/FieldList.h"
#include "engine/object/GameObject.h"
#include "engine/render/Affine2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTree.h"

namespace engine {

void Slider::SetValue(float v) {
    // Clamping before the comparison means that 1.2 on a slider already at 1 notifies nobody.
    v = Clamp01(v);
    if (v == value) {
        return;
    }
    SetValueWithoutNotify(v);
    onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) {
    value = Clamp01(v);
    ShowValue();
}

void Slider::OnPointerDown(const PointerEventData& e) {
    // The base call records the press for the pressed look; the value then jumps to the pressed
    // point.
    Selectable::OnPointerDown(e);
    if (IsInteractable()) {
        SetFromScreen(e.position);
    }
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) {
        SetFromScreen(e.position);
    }
}

void Slider::SetFromScreen(Vector2 screen) {
    const auto* rt = dynamic_cast<const RectTransform*>(&GetTransform());
    const UiState state = UiStateOf(GetGameObject());
    if (!rt || !state.canvas) {
        return;
    }
    // The value runs along the handle's track when there is a handle: the track is the handle's
    // parent rect, so the handle's centre can reach both ends.
    const RectTransform* track = rt;
    if (const RectTransform* handle = handleRect.Get()) {
        if (const auto* parent = dynamic_cast<const RectTransform*>(handle->Parent())) {
            track = parent;
        }
    }
    // The chain runs from track to world to screen, so its inverse brings the pointer into the
    // track's own space.
    const Affine2 screenToLocal = LocalToWorld(*track).Then(state.canvas->WorldToScreen()).Inverse();
    const Vector2 local = screenToLocal.Apply(screen);
    const Rect r = track->GetRect();
    // The rect's x is its left edge relative to the pivot: for a track 200 wide starting at -100,
    // a local x of 50 gives 0.75. A track without width gives 0 instead of a division by zero.
    SetValue(r.width > 0 ? (local.x - r.x) / r.width : 0);
}

void Slider::ShowValue() {
    if (RectTransform* fill = fillRect.Get()) {
        fill->SetAnchors({0, 0}, {value, 1});
    }
    if (RectTransform* handle = handleRect.Get()) {
        const Vector2 pos = handle->AnchoredPosition();
        handle->SetAnchors({value, 0.5f}, {value, 0.5f});
        // The sideways offset is dropped so the handle's pivot sits exactly at the value; its
        // vertical offset is kept.
        handle->SetAnchoredPosition({0, pos.y});
    }
}

void Slider::OnCloned(const CloneMap& map) {
    RemapReferences(*this, map);
}

} // namespace engine
