#pragma once

#include "engine/object/Component.h"

namespace game {

/// Marks the target the player drags along the target line. Its object carries the trigger
/// collider that notes touch, on the physics layer "ObjectTarget".
class ObjectTarget : public engine::Cloneable<ObjectTarget> {
public:
    /// The physics layer of the target's collider.
    static constexpr const char* LayerName = "ObjectTarget";
};

} // namespace game
