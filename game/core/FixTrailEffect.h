#pragma once

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/render/TrailRenderer.h"

#include <vector>

namespace game {

/// Clears the trails of its object when it is disabled, so that a reused (pooled) object does
/// not start with the ribbon of its previous life. Enabling does nothing.
class FixTrailEffect : public engine::Cloneable<FixTrailEffect> {
public:
    /// The trail renderers to clear, set in the editor; in a clone they point at the clone's trails.
    std::vector<engine::Handle<engine::TrailRenderer>> trails;

    void OnCloned(const engine::CloneMap& map) override;

protected:
    void OnDisable() override;
};

} // namespace game
