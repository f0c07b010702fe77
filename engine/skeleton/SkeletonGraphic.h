#pragma once

#include "engine/render/CanvasMesh.h"
#include "engine/skeleton/SkeletonComponent.h"

namespace engine {

/// A skeletal animation drawn as part of a UI canvas; its mesh is in the element's local space.
class SkeletonGraphic : public Cloneable<SkeletonGraphic, SkeletonComponent>, public CanvasMesh {
public:
    void DrawInCanvas(Painter& painter, const Affine2& toScreen, float alpha) const override;
};

} // namespace engine
