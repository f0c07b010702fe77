#pragma once

#include "engine/base/Math.h"

namespace engine {

/// A colour that runs from one value to another across a shape.
struct Gradient {
    enum class Direction { None, Vertical, Horizontal };
    /// None: the shape is one colour.
    Direction direction = Direction::None;
    /// Colour at the top (vertical) or right (horizontal) edge; the shape's colour is at the other.
    Color to = Color::White();

    /// The colour at local point `p` of a shape spanning `bounds` whose base colour is `from`.
    Color At(Color from, Vector2 p, float xMin, float yMin, float width, float height) const;
};

} // namespace engine
