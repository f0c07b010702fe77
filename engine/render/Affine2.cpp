/*
 * Derives a transform's 2D world map by sampling where it sends three local points, dropping z.
 */
#include "engine/render/Affine2.h"

#include "engine/object/Transform.h"

namespace engine {

Affine2 LocalToWorld(const Transform& transform) {
    return Affine2::FromPoints(transform.TransformPoint({0, 0}).xy(), transform.TransformPoint({1, 0}).xy(),
                               transform.TransformPoint({0, 1}).xy());
}

} // namespace engine
