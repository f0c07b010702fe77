/*
 * Turns each frame's pointer input into calls on UI components. Process raycasts on a press,
 * climbs from the hit graphic to the nearest handlers and keeps them as press and drag targets
 * until release. The targets are handles, read again through Press and Drag before callbacks,
 * because an earlier callback may have ended the component's life. Press or movement is handled
 * first, then release, then the wheel.
 */
#include "engine/ui/EventSystem.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayer.h"

namespace engine {

Component* EventSystem::FindHandler(const GameObject& object, Handles what) {
    auto wants = [what](const PointerHandler& h) {
        return what == Handles::Press  ? h.HandlesPress()
               : what == Handles::Drag ? h.HandlesDrag()
                                       : h.HandlesScroll();
    };
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        for (const auto& c : t->GetGameObject().Components()) {
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            // An inactive or disabled handler is passed over and the climb goes on, so the event
            // can reach a control further up.
            if (h && c->IsActiveAndEnabled() && !c->IsBeingDestroyed() && wants(*h)) {
                return c.get();
            }
        }
    }
    return nullptr;
}

EventSystem::EventSystem(World& world_) : world(world_), input(world_.Service<Input>()) {
    // Made after Input, so this hook runs after Input's own: the frame's events are visible.
    hookId = world.AddPhaseHook(FramePhase::Input, [this] { Process(); });
}

EventSystem::~EventSystem() {
    // The hook captures this, so it must not outlive the service.
    world.RemovePhaseHook(hookId);
}

Graphic* EventSystem::Raycast(Vector2 screen) {
    nodes.clear();
    CollectUiNodes(world, nodes);
    // Nodes come in drawing order, so walking backwards meets the topmost graphic first.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        const UiNode& n = *it;
        if (!n.graphic || !n.graphic->raycastTarget || !n.blocksRaycasts ||
            n.graphic->GetGameObject().layer != UiLayer()) {
            continue;
        }
        if (n.clip && !n.clip->Contains(screen)) {
            continue;
        }
        const RectTransform* rt = n.graphic->GetRectTransform();
        // The point is taken back into the graphic's local space, so rotation and scale are
        // respected. Only the rect is tested: a press in the corner outside a circle still hits.
        if (rt && rt->GetRect().Contains(n.toScreen.Inverse().Apply(screen))) {
            return n.graphic;
        }
    }
    return nullptr;
}

bool EventSystem::IsPointerOverUI() {
    return Raycast(input.PointerPosition()) != nullptr;
}

PointerHandler* EventSystem::Press() const {
    return dynamic_cast<PointerHandler*>(pressTarget.Get());
}
PointerHandler* EventSystem::Drag() const {
    return dynamic_cast<PointerHandler*>(dragTarget.Get());
}

void EventSystem::Process() {
    const Vector2 pos = input.PointerPosition();
    PointerEventData e{pos, pressPosition, pos - lastPosition};

    if (input.GetPointerDown()) {
        pressTarget = nullptr;
        dragTarget = nullptr;
        dragging = false;
        pressPosition = pos;
        e.pressPosition = pos;
        // A touch may land far from the last known position, and that jump is not movement.
        e.delta = {};
        if (Graphic* hit = Raycast(pos)) {
            const GameObject& go = hit->GetGameObject();
            pressTarget = FindHandler(go, Handles::Press);
            dragTarget = FindHandler(go, Handles::Drag);
        }
        pressHover = true;
        if (PointerHandler* p = Press()) {
            p->OnPointerDown(e);
        }
        // Setting dragging here makes later frames skip the threshold test, and with it the step
        // that cancels the press.
        if (PointerHandler* d = Drag(); d && d->DragsOnPress()) {
            dragging = true;
            d->OnBeginDrag(e);
        }
    } else if (input.GetPointer() && (pressTarget || dragTarget)) {
        // With the default threshold of 10, a move from (100, 100) to (106, 108) is exactly 10
        // long and starts the drag.
        if (!dragging && Drag() && (pos - pressPosition).Length() >= dragThreshold) {
            dragging = true;
            Drag()->OnBeginDrag(e);
            // Dragging a list from a button in one of its cells scrolls it and cancels the click.
            if (dragTarget.Get() != pressTarget.Get()) {
                // The release branch cannot reach this control once the target is cleared, so it
                // gets its OnPointerUp now.
                if (PointerHandler* p = Press()) {
                    p->OnPointerUp(e);
                }
                pressTarget = nullptr;
            }
        }
        // In the frame a drag passes the threshold, OnDrag follows OnBeginDrag with that frame's
        // delta only, not the whole way from the press.
        if (dragging && e.delta != Vector2{}) {
            if (PointerHandler* d = Drag()) {
                d->OnDrag(e);
            }
        }
        if (PointerHandler* p = Press()) {
            Graphic* hit = Raycast(pos);
            // Handlers are compared, not graphics, so moving from a button's background to its
            // label still counts as over it.
            const bool over = hit && FindHandler(hit->GetGameObject(), Handles::Press) == pressTarget.Get();
            if (over != pressHover) {
                pressHover = over;
                p->OnPressHover(over);
            }
        }
    }

    // Tested apart from the press branch, so a tap that goes down and up within one frame still
    // gets its down, up and click.
    if (input.GetPointerUp()) {
        if (PointerHandler* p = Press()) {
            p->OnPointerUp(e);
            Graphic* hit = Raycast(pos);
            Component* under = hit ? FindHandler(hit->GetGameObject(), Handles::Press) : nullptr;
            // Without the null test, a release over empty space could match a target that became
            // null during OnPointerUp.
            if (under && under == pressTarget.Get()) {
                p->OnPointerClick(e);
            }
        }
        if (dragging) {
            if (PointerHandler* d = Drag()) {
                d->OnEndDrag(e);
            }
        }
        pressTarget = nullptr;
        dragTarget = nullptr;
        dragging = false;
    }

    // The wheel goes to whatever lies under the pointer now, whether or not a press is held.
    if (const float wheel = input.ScrollDelta(); wheel != 0) {
        if (Graphic* hit = Raycast(pos)) {
            if (Component* c = FindHandler(hit->GetGameObject(), Handles::Scroll)) {
                dynamic_cast<PointerHandler*>(c)->OnScroll(wheel);
            }
        }
    }
    // Stored every frame, pressed or not, so the next delta covers one frame of movement.
    lastPosition = pos;
}

} // namespace engine
