/*
 * Remaps trail handles when an object is cloned, and empties the trails on disable, skipping
 * handles that resolve to null.
 */
#include "game/core/FixTrailEffect.h"

#include "engine/object/CloneMap.h"

namespace game {

void FixTrailEffect::OnCloned(const engine::CloneMap& map) {
    for (auto& trail : trails) {
        trail = map.Remap(trail);
    }
}

void FixTrailEffect::OnDisable() {
    for (const auto& trail : trails) {
        if (engine::TrailRenderer* renderer = trail.Get()) {
            renderer->Clear();
        }
    }
}

} // namespace game
