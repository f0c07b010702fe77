#pragma once

#include "engine/object/Component.h"
#include "engine/render/Affine2.h"

namespace engine {

/// The root of a UI tree, drawn over the world in the 540×960 design space. Its rect transform
/// covers the whole screen; inside it units are design pixels, y up, origin at the screen centre.
/// Canvases draw in order of sorting layer, then sorting order; the later one is on top and is
/// hit first by the UI raycast. A canvas under another canvas is part of that one.
class Canvas : public Cloneable<Canvas> {
public:
    /// Broad group; higher draws on top (default 0).
    int sortingLayer = 0;
    /// Order within the sorting layer; higher draws on top (default 0).
    int sortingOrder = 0;

    /// The fields a prefab sets, by name.
    template <class Field> void Fields(Field&& field) {
        field("sortingLayer", sortingLayer);
        field("sortingOrder", sortingOrder);
    }

    /// World space (where the canvas's transforms live) to design pixels (y down).
    Affine2 WorldToScreen() const;
    /// True when this canvas is not inside another canvas.
    bool IsRootCanvas() const;

protected:
    void Awake() override;
};

} // namespace engine
