#pragma once

#include "engine/base/Math.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"

#include <concepts>
#include <cstddef>
#include <vector>

namespace game {

/// The instances of one template waiting for reuse, oldest first.
class Pool {
public:
    explicit Pool(const engine::GameObject& prefab);

    /// The oldest live queued instance, or a new clone of `prefab`, placed and (de)activated.
    engine::GameObject& Spawn(const engine::GameObject& prefab, engine::Vector3 position, float rotation,
                              bool isActive);
    /// Deactivates `object` and queues it; an already inactive object is left alone.
    void Despawn(engine::GameObject& object);

    /// Counts one more instance that comes back here (a copy of one of them), making room for it
    /// in the queue now rather than when it returns.
    void Adopt();
    /// Instances waiting, including any destroyed since they were queued.
    std::size_t QueuedCount() const { return count; }
    /// The template this pool clones.
    engine::Handle<engine::GameObject> Template() const { return prefab; }

private:
    engine::Handle<engine::GameObject> TakeOldest();
    void Append(engine::GameObject& object);
    void Grow(); // doubles the ring, keeping the queue's order

    engine::Handle<engine::GameObject> prefab;
    // A ring buffer instead of a deque: once warmed up, spawning and despawning allocate nothing.
    std::vector<engine::Handle<engine::GameObject>> ring;
    std::size_t head = 0;
    std::size_t count = 0;
    std::size_t made = 0; // instances that belong here: cloned by it, or copies of those
};

/// The process-wide object pool, one Pool per template object, each made on first use. Match
/// objects (notes, effects, markers) are reused through it; the oldest returned object is reused first.
class SimplePool {
public:
    /// Initial capacity of a new pool's queue; no instances are made in advance.
    static constexpr int DEFAULT_POOL_SIZE = 3;

    /// An instance of `prefab` at world `position` and z-`rotation` (degrees), active or not as asked.
    static engine::GameObject& Spawn(const engine::GameObject& prefab, engine::Vector3 position = {},
                                     float rotation = 0, bool isActive = true);

    /// The `T` of an instance spawned from the object of `prefab`.
    template <class T>
    requires std::derived_from<T, engine::Component>
    static T* Spawn(const T& prefab, engine::Vector3 position = {}, float rotation = 0,
                    bool isActive = true) {
        return Spawn(prefab.GetGameObject(), position, rotation, isActive).template GetComponent<T>();
    }

    /// Makes sure `count` instances of `prefab` are made before they are needed: spawns that many
    /// (active, as play spawns them, so each is set up as on its first use) and gives them back.
    static void Warm(const engine::GameObject& prefab, int count);

    /// Returns a pooled object to its pool, or destroys an object that no pool made. Null and
    /// destroyed objects are ignored; despawning twice queues once.
    static void Despawn(engine::GameObject* object);
    static void Despawn(engine::Handle<engine::GameObject> object) { Despawn(object.Get()); }

    /// The pool of `prefab`, or null before its first spawn.
    static Pool* Find(const engine::GameObject& prefab);
};

} // namespace game
