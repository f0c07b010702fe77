/*
 * Decides whether a press at the centre of an object's rect would reach the control on that
 * object, and returns the point or the first reason it would not. Checks on the object's own state
 * come first, since they name a cause that a missed raycast could not. The last checks use the
 * same Raycast and FindHandler that route real presses, so both agree on what covers the object.
 */
#include "engine/ui/ClickResolver.h"

#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/render/DesignSpace.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTree.h"

namespace engine {

std::optional<Vector2> ResolveUiClick(GameObject& object, std::string& why) {
    const std::string path = object.Path();
    if (!object.IsActiveInHierarchy()) {
        why = path + " is not active";
        return std::nullopt;
    }
    const auto* rt = dynamic_cast<const RectTransform*>(&object.GetTransform());
    const UiState state = UiStateOf(object);
    if (!rt || !state.canvas) {
        why = path + " is not on a UI canvas";
        return std::nullopt;
    }
    if (!state.canvas->IsActiveAndEnabled()) {
        why = path + " is on a canvas that is switched off";
        return std::nullopt;
    }
    // The hit loop in EventSystem::Raycast does not test alpha, so a faded-out control has to be
    // refused here.
    if (state.alpha <= 0) {
        why = path + " is hidden (a canvas group above it has alpha 0)";
        return std::nullopt;
    }
    const Affine2 toScreen = LocalToWorld(*rt).Then(state.canvas->WorldToScreen());
    const Vector2 centre = toScreen.Apply(rt->GetRect().Center());
    const Rect screen{0, 0, DesignWidth, DesignHeight};
    // Only the centre counts: an object that is partly in view is still refused when its centre is
    // off screen or masked.
    if (!screen.Contains(centre) || (state.clip && !state.clip->Contains(centre))) {
        why = path + " is clipped out of view";
        return std::nullopt;
    }
    // The control must sit on the object itself. A path to a button's label fails here, although a
    // real press on the label would climb to the button.
    const Selectable* control = object.GetComponent<Selectable>();
    if (!control) {
        why = path + " has no button or other control";
        return std::nullopt;
    }
    if (!control->IsActiveAndEnabled() || !control->IsInteractable()) {
        why = path + " is not interactable";
        return std::nullopt;
    }
    if (!state.blocksRaycasts) {
        why = path + " does not take the pointer (a canvas group lets raycasts through)";
        return std::nullopt;
    }
    EventSystem* events = object.GetWorld().FindService<EventSystem>();
    if (!events) {
        why = "nothing routes the pointer to the UI, so no press would reach " + path;
        return std::nullopt;
    }
    Graphic* hit = events->Raycast(centre);
    if (!hit) {
        why = path + " has no raycast target under its centre";
        return std::nullopt;
    }
    // A hit on a graphic below the object, such as a button's label, does not count as covering
    // it.
    if (!hit->GetTransform().IsChildOf(object.GetTransform())) {
        // A hit inside another control nested in this one would take the click: covered too.
        why = path + " is covered by " + hit->GetGameObject().Path();
        return std::nullopt;
    }
    const Component* handler = EventSystem::FindHandler(hit->GetGameObject(), EventSystem::Handles::Press);
    if (handler != control) {
        // With no press handler above the hit there is no control to name, so the graphic that was
        // hit is named instead.
        why = path + " is covered by " +
              (handler ? handler->GetGameObject().Path() : hit->GetGameObject().Path());
        return std::nullopt;
    }
    return centre;
}

} // namespace engine
