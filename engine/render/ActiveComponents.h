#pragma once

#include "engine/object/World.h"

namespace engine {

/// Calls `fn(T&)` for every active and enabled component of type T in the loaded scenes, in the
/// order World::FindObjectsOfType lists them, without building a list: the draw walk runs every
/// frame and must not allocate. `fn` must not create or destroy objects.
template <class T, class Fn> void ForEachActiveComponent(const World& world, Fn&& fn) {
    world.ForEachObject([&fn](GameObject& go) {
        if (!go.IsActiveInHierarchy()) {
            return;
        }
        for (const auto& c : go.Components()) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsBeingDestroyed() && c->IsEnabled()) {
                fn(*t);
            }
        }
    });
}

} // namespace engine
