#pragma once

#include "engine/skeleton/SkeletonComponent.h"

namespace engine {

/// A skeletal animation drawn as part of a UI canvas; its mesh is in the element's local space.
class SkeletonGraphic : public Cloneable<SkeletonGraphic, SkeletonComponent> {};

} // namespace engine
