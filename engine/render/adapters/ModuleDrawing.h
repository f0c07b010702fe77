#pragma once

#include "engine/render/SceneRenderer.h"

namespace engine {

class Component;

/// Adds the collectors for drawables of the other engine modules that are built (skeleton
/// meshes, particle systems) to `renderer`. Modules that are not built are skipped.
void AddModuleCollectors(SceneRenderer& renderer);

/// How skeletons are drawn: each attachment from a sprite made once for the size it shows at
/// (the default), or every triangle of every attachment each frame (exact, many times slower).
enum class SkeletonDrawMode { Sprites, Triangles };
void SetSkeletonDrawMode(SkeletonDrawMode mode);
SkeletonDrawMode GetSkeletonDrawMode();

/// Draws the mesh of a skeleton component (SkeletonAnimation or SkeletonGraphic) mapped by
/// `toScreen`, with `alpha` multiplied in. False when `component` is not one (or none is built).
bool DrawSkeletonMesh(const Component& component, Painter& painter, const Affine2& toScreen, float alpha);

} // namespace engine
