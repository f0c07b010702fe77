#pragma once

#include "engine/object/Component.h"

namespace engine {

class Painter;
class Camera2D;

/// Something drawn in the world. World drawables are drawn by sorting layer, then sorting order,
/// then z (larger z further back), then the order they were found in.
class Renderer2D : public Component {
public:
    /// Broad group: a higher layer draws over a lower one (default 0).
    int sortingLayer = 0;
    /// Order within the layer: higher draws later, on top (default 0).
    int sortingOrder = 0;

    /// Draws this object in design pixels through `painter`.
    virtual void Draw(Painter& painter, const Camera2D& camera) const = 0;
};

} // namespace engine
