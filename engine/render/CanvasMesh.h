#pragma once

#include "engine/render/Affine2.h"
#include "engine/render/Painter.h"

namespace engine {

/// A component that draws itself as triangles inside a UI canvas, where it stands in the
/// hierarchy (a skeleton's UI view). The UI walk draws it while it is enabled; the raycast never
/// hits it. The module that owns the component implements it, so the UI does not know it.
class CanvasMesh {
public:
    virtual ~CanvasMesh() = default;
    /// Draws in design pixels through `toScreen` (its object's local space to the screen), with
    /// `alpha` (the canvas groups' product) multiplied in.
    virtual void DrawInCanvas(Painter& painter, const Affine2& toScreen, float alpha) const = 0;
};

} // namespace engine
