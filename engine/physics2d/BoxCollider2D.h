#pragma once

#include "engine/object/Component.h"
#include "engine/physics2d/Collider2D.h"

namespace engine {

/// An axis-aligned box trigger. `size` and `offset` are in the object's local units and are
/// scaled by the transform's lossy scale. Rotation moves the centre with the transform but
/// does not turn the box: it stays axis-aligned, so keep rotated objects' boxes square or
/// accept the unrotated extent.
class BoxCollider2D final : public Cloneable<BoxCollider2D, Collider2D> {
public:
    /// Width and height in local units (default 1 × 1).
    Vector2 size{1, 1};
    /// Centre of the box from the object's origin, in local units (default 0, 0).
    Vector2 offset{0, 0};

    /// The fields a prefab sets, by name.
    template <class Field> void Fields(Field&& field) {
        field("size", size);
        field("offset", offset);
        field("isTrigger", isTrigger);
    }

    Bounds2D WorldBounds() const override;
};

} // namespace engine
