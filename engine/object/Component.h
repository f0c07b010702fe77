#pragma once

#include "engine/object/Handle.h"
#include "engine/object/Object.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineRunner.h"

#include <functional>
#include <memory>
#include <string_view>

namespace engine {

class GameObject;
class Transform;
class World;
class Collider2D;
class CloneMap;

/// A piece of behaviour or data on a game object. Hooks run in this order over its life:
/// Awake (when the object is first active), OnEnable, Start (before the first Update),
/// FixedUpdate / Update / LateUpdate while enabled and active, OnDisable, OnDestroy.
class Component : public Object {
public:
    Component() = default;
    /// Copies for cloning: the copy belongs to no object until added to one.
    Component(const Component& other);
    ~Component() override;

    GameObject& GetGameObject() const { return *gameObject; }
    Transform& GetTransform() const;
    World& GetWorld() const;

    /// The enabled flag of this component; it runs only when also active in the hierarchy.
    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    /// Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    /// Destroy has been called on this component or its object.
    bool IsBeingDestroyed() const { return destroying || destroyRequested; }

    /// Starts a routine owned by this component. Refused (with a warning) while the object is
    /// inactive. The routine stops when the object is deactivated or destroyed.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    /// Calls `fn` once after `delay` seconds of game time.
    void Invoke(std::string_view name, float delay, std::function<void()> fn);
    /// Calls `fn` after `delay` and then every `rate` seconds of game time.
    void InvokeRepeating(std::string_view name, float delay, float rate, std::function<void()> fn);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view name) const;

    /// A copy of this component for a cloned object. Components that cannot be cloned return null.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }
    /// After a whole hierarchy was cloned: point handles at the clones of their targets.
    virtual void OnCloned(const CloneMap&) {}

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// A trigger collider of this object began touching `other`.
    virtual void OnTriggerEnter2D(Collider2D& other) { (void)other; }
    /// A trigger contact of this object with `other` ended.
    virtual void OnTriggerExit2D(Collider2D& other) { (void)other; }
    /// The application lost (true) or regained (false) the foreground.
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class World;
    friend class ComponentEvents;

    GameObject* gameObject = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false; // OnEnable ran and OnDisable has not yet
    bool destroying = false;
    bool destroyRequested = false;
    int liveIndex = -1;  // place in the world's update list while enabled
    int startIndex = -1; // place in the world's start queue until Start ran
};

/// Implements Clone() through the copy constructor. Use as `class Foo : public Cloneable<Foo>`.
template <class Derived, class Base = Component> class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

} // namespace engine
