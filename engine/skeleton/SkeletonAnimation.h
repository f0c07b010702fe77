#pragma once

#include "engine/skeleton/SkeletonComponent.h"

namespace engine {

/// A skeletal animation placed in the world; its mesh is in the object's local space.
class SkeletonAnimation : public Cloneable<SkeletonAnimation, SkeletonComponent> {};

} // namespace engine
