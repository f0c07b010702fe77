#include "game/core/SimplePool.h"

#include "engine/object/World.h"
#include "game/core/PoolMember.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace game {
namespace {

// Keyed by the template's id: ids are never reused, so a dead template's pool cannot be mistaken
// for a new template's. Pools are never freed (members point at them) and live for the process.
std::unordered_map<std::uint64_t, std::unique_ptr<Pool>>& Pools() {
    static std::unordered_map<std::uint64_t, std::unique_ptr<Pool>> pools;
    return pools;
}

std::uint64_t KeyOf(const engine::GameObject& object) {
    const engine::ObjectId id = object.Id();
    return (std::uint64_t(id.generation) << 32) | id.index;
}

bool IsGone(const engine::GameObject* object) {
    return object == nullptr || object->IsBeingDestroyed();
}

} // namespace

// Handle wants a mutable pointer; the pool never changes its template, it only clones it.
Pool::Pool(const engine::GameObject& prefab_) : prefab(const_cast<engine::GameObject*>(&prefab_)) {
    ring.resize(SimplePool::DEFAULT_POOL_SIZE);
}

engine::Handle<engine::GameObject> Pool::TakeOldest() {
    engine::Handle<engine::GameObject> oldest = ring[head];
    ring[head].Reset();
    head = (head + 1) % ring.size();
    --count;
    return oldest;
}

void Pool::Grow() {
    std::vector<engine::Handle<engine::GameObject>> grown(ring.size() * 2);
    for (std::size_t i = 0; i < count; ++i) {
        grown[i] = ring[(head + i) % ring.size()];
    }
    ring = std::move(grown);
    head = 0;
}

void Pool::Adopt() {
    // Room for every instance, made while making one allocates anyway: their return to the pool,
    // however many come back at once, allocates nothing.
    if (++made > ring.size()) {
        Grow();
    }
}

PoolMember::PoolMember(const PoolMember& other) : Cloneable<PoolMember>(other), myPool(other.myPool) {
    if (myPool) {
        myPool->Adopt();
    }
}

void Pool::Append(engine::GameObject& object) {
    if (count == ring.size()) {
        Grow(); // (only for an object given it from elsewhere: there is room for all it adopted)
    }
    ring[(head + count) % ring.size()] = engine::Handle<engine::GameObject>(&object);
    ++count;
}

engine::GameObject& Pool::Spawn(const engine::GameObject& prefab_, engine::Vector3 position, float rotation,
                                bool isActive) {
    engine::GameObject* object = nullptr;
    while (count > 0 && !object) {
        engine::GameObject* candidate = TakeOldest().Get();
        if (!IsGone(candidate)) {
            object = candidate;
        }
    }
    if (!object) {
        object = &prefab_.GetWorld().Instantiate(prefab_, position, rotation);
        Adopt();
        if (auto* member = object->GetComponent<PoolMember>()) {
            member->myPool = this; // a template that was itself spawned from a pool
        } else {
            object->AddComponent<PoolMember>(this);
        }
    }
    object->GetTransform().SetPosition(position);
    object->GetTransform().SetRotation(rotation);
    object->SetActive(isActive);
    return *object;
}

void Pool::Despawn(engine::GameObject& object) {
    if (!object.IsActiveSelf()) {
        return;
    }
    object.SetActive(false);
    // An instance switched on again by its owner rather than spawned is queued already: once is
    // enough (queued twice, it would be handed out twice, and the queue would grow without end).
    for (std::size_t i = 0; i < count; ++i) {
        if (ring[(head + i) % ring.size()].Get() == &object) {
            return;
        }
    }
    Append(object);
}

engine::GameObject& SimplePool::Spawn(const engine::GameObject& prefab, engine::Vector3 position,
                                      float rotation, bool isActive) {
    auto& slot = Pools()[KeyOf(prefab)];
    if (!slot) {
        slot = std::make_unique<Pool>(prefab);
    }
    return slot->Spawn(prefab, position, rotation, isActive);
}

void SimplePool::Warm(const engine::GameObject& prefab, int count) {
    std::vector<engine::GameObject*> taken;
    taken.reserve(static_cast<std::size_t>(std::max(count, 0)));
    const engine::Vector3 at = prefab.GetTransform().Position();
    for (int i = 0; i < count; ++i) {
        taken.push_back(&Spawn(prefab, at, 0, true));
    }
    for (engine::GameObject* object : taken) {
        Despawn(object);
    }
}

void SimplePool::Despawn(engine::GameObject* object) {
    if (IsGone(object)) {
        return;
    }
    auto* member = object->GetComponent<PoolMember>();
    if (!member || !member->myPool) {
        object->GetWorld().Destroy(*object);
        return;
    }
    member->myPool->Despawn(*object);
}

Pool* SimplePool::Find(const engine::GameObject& prefab) {
    auto it = Pools().find(KeyOf(prefab));
    return it == Pools().end() ? nullptr : it->second.get();
}

} // namespace game
