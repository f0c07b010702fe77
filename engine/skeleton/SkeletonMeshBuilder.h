#pragma once

#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonMesh.h"

namespace engine {

/// Fills `out` with the triangles of every slot's attachment in slot order, posed by the
/// bones' world transforms (call Skeleton::UpdateWorldTransform first) and tinted by slot and
/// skeleton colour. Fringe vertices are pushed `feather` skeleton units outwards and are fully
/// transparent, which smooths edges; about one screen pixel in skeleton units looks right.
void BuildSkeletonMesh(const Skeleton& skeleton, float feather, Mesh& out);

} // namespace engine
