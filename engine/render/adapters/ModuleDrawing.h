#pragma once

#include "engine/render/SceneRenderer.h"

namespace engine {

class Component;

/// Adds the collectors for drawables of the other engine modules that are built (skeleton
/// meshes, particle systems) to `renderer`. Modules that are not built are skipped.
void AddModuleCollectors(SceneRenderer& renderer);

/// Draws the mesh of a skeleton component (SkeletonAnimation or SkeletonGraphic) mapped by
/// `toScreen`, with `alpha` multiplied in. False when `component` is not one (or none is built).
bool DrawSkeletonMesh(const Component& component, Painter& painter, const Affine2& toScreen, float alpha);

} // namespace engine
