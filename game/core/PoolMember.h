#pragma once

#include "engine/object/Component.h"

namespace game {

class Pool;

/// Marks an object as spawned from a pool and names that pool. Added by SimplePool to every
/// clone it makes; an object without one is destroyed when despawned.
class PoolMember : public engine::Cloneable<PoolMember> {
public:
    PoolMember() = default;
    explicit PoolMember(Pool* pool) : myPool(pool) {}
    /// A copy of a pooled object belongs to the same pool, which makes room for it now.
    PoolMember(const PoolMember& other);
    PoolMember& operator=(const PoolMember&) = delete;

    /// The pool the object goes back to; pools live for the whole process.
    Pool* myPool = nullptr;
};

} // namespace game
