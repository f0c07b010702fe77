/*
 * Forwards most calls to the game object or to its world's routine and invoke services, passing
 * the component itself as the owner where one is needed. SetEnabled and StartRoutine first check
 * the state of the object. The plain forwarders dereference gameObject, so they need a component
 * that was added to an object, while SetEnabled, IsActiveAndEnabled and StartRoutine also cope
 * without one.
 */
#include "engine/object/Component.h"

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"

namespace engine {

// Beyond the base, only the enabled flag is taken over; the lifecycle flags and list positions
// start from their defaults, so the copy can be woken afresh.
Component::Component(const Component& other) : Object(other), enabled(other.enabled) {}

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return gameObject->GetTransform();
}

World& Component::GetWorld() const {
    return gameObject->GetWorld();
}

void Component::SetEnabled(bool value) {
    if (enabled == value) {
        return;
    }
    enabled = value;
    // On an inactive object only the flag changes; GameObject::ActivateComponents reads it when
    // the object becomes active.
    if (!gameObject || !gameObject->IsActiveInHierarchy() || destroying) {
        return;
    }
    if (value && !enabledCalled) {
        GetWorld().EnableComponent(*this);
    } else if (!value && enabledCalled) {
        GetWorld().DisableComponent(*this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return enabled && gameObject && gameObject->IsActiveInHierarchy() && !destroying;
}

RoutineId Component::StartRoutine(Routine routine) {
    // The component's own enabled flag is not checked, so a disabled component on an active object
    // can start routines.
    if (!gameObject || !gameObject->IsActiveInHierarchy() || destroying) {
        Log::Warning("routine not started: object '" + (gameObject ? gameObject->name : std::string("?")) +
                     "' is inactive");
        return {};
    }
    return GetWorld().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    GetWorld().Routines().Stop(id);
}

void Component::StopAllRoutines() {
    GetWorld().Routines().StopAll(this);
}

void Component::Invoke(std::string_view name, float delay, std::function<void()> fn) {
    GetWorld().Invokes().Invoke(this, name, delay, std::move(fn));
}

void Component::InvokeRepeating(std::string_view name, float delay, float rate, std::function<void()> fn) {
    GetWorld().Invokes().InvokeRepeating(this, name, delay, rate, std::move(fn));
}

void Component::CancelInvoke() {
    GetWorld().Invokes().Cancel(this);
}

void Component::CancelInvoke(std::string_view name) {
    GetWorld().Invokes().Cancel(this, name);
}

bool Component::IsInvoking() const {
    return GetWorld().Invokes().IsInvoking(this);
}

bool Component::IsInvoking(std::string_view name) const {
    return GetWorld().Invokes().IsInvoking(this, name);
}

} // namespace engine
