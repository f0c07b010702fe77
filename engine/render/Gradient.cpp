/*
 * Blends from the base colour to `to` by the point's clamped position across the bounds; zero
 * extent keeps the base colour instead of dividing by zero.
 */
#include "engine/render/Gradient.h"

namespace engine {

Color Gradient::At(Color from, Vector2 p, float xMin, float yMin, float width, float height) const {
    switch (direction) {
    case Direction::Vertical:
        return Lerp(from, to, height != 0 ? Clamp01((p.y - yMin) / height) : 0);
    case Direction::Horizontal:
        return Lerp(from, to, width != 0 ? Clamp01((p.x - xMin) / width) : 0);
    case Direction::None:
        break;
    }
    return from;
}

} // namespace engine
