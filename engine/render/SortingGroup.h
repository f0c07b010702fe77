#pragma once

#include "engine/object/Component.h"

namespace engine {

/// Sorting for world drawables that come from other modules (skeletons, particles, trails): put
/// it on the same object to give them a sorting layer and order.
class SortingGroup : public Cloneable<SortingGroup> {
public:
    /// Broad group: a higher layer draws over a lower one (default 0).
    int sortingLayer = 0;
    /// Order within the layer: higher draws on top (default 0).
    int sortingOrder = 0;
};

} // namespace engine
