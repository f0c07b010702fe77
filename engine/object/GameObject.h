#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/object/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;
class World;

/// A named thing in a scene: a transform, components, an active flag and a layer.
/// Created through World::CreateObject and owned by its scene; hold it by Handle<GameObject>.
class GameObject final : public Object {
public:
    GameObject(World& world, std::string name, std::unique_ptr<Transform> transform);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;

    Transform& GetTransform() const { return *transform; }
    World& GetWorld() const { return *world; }
    Scene* GetScene() const { return scene; }

    /// Adds a component; it wakes (and is enabled) at once if the object is active.
    template <class T, class... Args> T& AddComponent(Args&&... args) {
        return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component& AddComponent(std::unique_ptr<Component> component);

    /// The first component of type T on this object, or null.
    template <class T> T* GetComponent() const {
        for (const auto& c : components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T> void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying) {
                out.push_back(t);
            }
        }
    }
    /// The first T on this object or a descendant, depth first (active objects only unless asked).
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !IsActiveInHierarchy()) {
            return nullptr;
        }
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (Transform* child : transform->Children()) {
            if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !IsActiveInHierarchy()) {
            return;
        }
        GetComponents(out);
        for (Transform* child : transform->Children()) {
            child->GetGameObject().GetComponentsInChildren(out, includeInactive);
        }
    }
    /// The first T on this object or an ancestor.
    template <class T> T* GetComponentInParent() const {
        for (const Transform* t = transform; t; t = t->Parent()) {
            if (T* found = t->GetGameObject().GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    bool IsActiveSelf() const { return activeSelf; }
    bool IsActiveInHierarchy() const { return activeInHierarchy; }
    /// Activates or deactivates this object and so its subtree. Deactivation disables the
    /// components and stops their routines for good.
    void SetActive(bool active);
    /// Destroy has been called; the object goes at the end of the frame.
    bool IsBeingDestroyed() const { return destroying || destroyRequested; }

    /// The name path from the root, "Root/Child/This".
    std::string Path() const;

    int layer = 0;
    std::string tag;

private:
    friend class Transform;
    friend class World;
    friend class Scene;

    void RefreshActiveInHierarchy(bool wasActive);
    void AdoptScene(GameObject& parentObject);
    void ActivateComponents();
    void DeactivateComponents();

    World* world;
    Scene* scene = nullptr;
    Transform* transform;
    std::vector<std::unique_ptr<Component>> components;
    bool activeSelf = true;
    bool activeInHierarchy = false;
    bool destroying = false;
    bool destroyRequested = false;
};

} // namespace engine
