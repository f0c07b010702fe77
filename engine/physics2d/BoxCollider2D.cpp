/*
 * Computes the collider's axis-aligned world box from its offset, size and transform.
 */
#include "engine/physics2d/BoxCollider2D.h"

#include "engine/object/Transform.h"

#include <cmath>

namespace engine {

Bounds2D BoxCollider2D::WorldBounds() const {
    const Transform& t = GetTransform();
    const Vector2 centre = t.TransformPoint(Vector3(offset)).xy();
    const Vector3 scale = t.LossyScale();
    // Taking absolute values keeps min from exceeding max under a negative scale.
    const Vector2 half{std::abs(size.x * scale.x) * 0.5f, std::abs(size.y * scale.y) * 0.5f};
    return {centre - half, centre + half};
}

} // namespace engine
