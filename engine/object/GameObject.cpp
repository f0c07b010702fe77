/*
 * Keeps an object's components in step with its active state. SetActive changes the object's own
 * flag, RefreshActiveInHierarchy combines it with the parent's state and carries the result down
 * the tree, and components are woken, enabled or disabled to match. Hooks such as Awake run in the
 * middle of this and may change the same state, so the flags are set before a hook and tested
 * again after it.
 */
#include "engine/object/GameObject.h"

#include "engine/base/Assert.h"
#include "engine/object/World.h"

namespace engine {

GameObject::GameObject(World& world_, std::string name_, std::unique_ptr<Transform> transform_)
    : world(&world_), transform(transform_.get()) {
    name = std::move(name_);
    // The transform is wired up by hand because AddComponent refuses one. Marking it awoken keeps
    // ActivateComponents from calling its Awake.
    transform_->gameObject = this;
    transform_->awoken = true;
    components.push_back(std::move(transform_));
}

GameObject::~GameObject() = default;

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    ENGINE_ASSERT(component && !component->gameObject, "a component can be added to one object only");
    ENGINE_ASSERT(!dynamic_cast<Transform*>(component.get()), "an object has exactly one transform");
    Component& c = *component;
    c.gameObject = this;
    components.push_back(std::move(component));
    if (activeInHierarchy && !destroying) {
        c.awoken = true;
        c.Awake();
        // Awake may have disabled the component, deactivated the object or already led to
        // OnEnable, so everything is tested again.
        if (c.enabled && activeInHierarchy && !c.enabledCalled && !c.destroying) {
            world->EnableComponent(c);
        }
    }
    return c;
}

void GameObject::SetActive(bool active) {
    if (activeSelf == active) {
        return;
    }
    if (active && destroying) {
        return;
    }
    const bool was = activeInHierarchy;
    activeSelf = active;
    RefreshActiveInHierarchy(was);
}

void GameObject::RefreshActiveInHierarchy(bool wasActive) {
    const Transform* parent = transform->Parent();
    // An object whose own flag is true under an inactive parent still gets false here. Switching
    // its flag then changes nothing in the hierarchy, and no hooks run.
    const bool now = activeSelf && !destroying && (!parent || parent->GetGameObject().activeInHierarchy);
    if (now == wasActive && now == activeInHierarchy) {
        return;
    }
    activeInHierarchy = now;
    if (now) {
        ActivateComponents();
    } else {
        DeactivateComponents();
    }
    // Hooks may have changed the children; walk by index over whatever is there.
    for (std::size_t i = 0; i < transform->Children().size(); ++i) {
        GameObject& child = transform->Children()[i]->GetGameObject();
        child.RefreshActiveInHierarchy(child.activeInHierarchy);
    }
}

void GameObject::ActivateComponents() {
    // Walks by index because a hook may add components and reallocate the vector, and stops as
    // soon as a hook deactivates the object. A component added meanwhile was woken by
    // AddComponent, and its flags keep it from being woken twice.
    for (std::size_t i = 0; i < components.size() && activeInHierarchy; ++i) {
        Component& c = *components[i];
        if (c.destroying) {
            continue;
        }
        if (!c.awoken) {
            c.awoken = true;
            c.Awake();
        }
        if (c.enabled && activeInHierarchy && !c.enabledCalled && !c.destroying) {
            world->EnableComponent(c);
        }
    }
}

void GameObject::DeactivateComponents() {
    for (std::size_t i = 0; i < components.size() && !activeInHierarchy; ++i) {
        Component& c = *components[i];
        if (c.enabledCalled) {
            world->DisableComponent(c);
        }
        // Done even for a component that was not enabled, since it can own routines too.
        world->Routines().StopAll(&c);
    }
}

void GameObject::AdoptScene(GameObject& parentObject) {
    // A parent that is in no scene leaves this object in the scene it has.
    if (parentObject.scene && parentObject.scene != scene) {
        world->MoveToScene(*this, *parentObject.scene);
    }
}

std::string GameObject::Path() const {
    std::string path = name;
    for (const Transform* t = transform->Parent(); t; t = t->Parent()) {
        path = t->GetGameObject().name + "/" + path;
    }
    return path;
}

} // namespace engine
