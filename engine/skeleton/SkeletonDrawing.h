#pragma once

#include "engine/render/Affine2.h"
#include "engine/render/Painter.h"

namespace engine {

class Component;

/// Makes every scene renderer draw the world's skeletons (SkeletonAnimation) from now on; a
/// skeleton calls it when it wakes, so a program that has none draws none. Repeat calls do nothing.
void RegisterSkeletonDrawing();

/// How skeletons are drawn: each attachment from a sprite made once for the size it shows at
/// (the default), or every triangle of every attachment each frame (exact, many times slower).
enum class SkeletonDrawMode { Sprites, Triangles };
void SetSkeletonDrawMode(SkeletonDrawMode mode);
SkeletonDrawMode GetSkeletonDrawMode();

/// Draws the mesh of a skeleton component (SkeletonAnimation or SkeletonGraphic) mapped by
/// `toScreen`, with `alpha` multiplied in. False when `component` is not one.
bool DrawSkeletonMesh(const Component& component, Painter& painter, const Affine2& toScreen, float alpha);

} // namespace engine
