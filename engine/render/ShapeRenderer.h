#pragma once

#include "engine/base/Math.h"
#include "engine/render/Gradient.h"
#include "engine/render/Renderer2D.h"

#include <vector>

namespace engine {

/// A vector shape in the world, in world units around its object: rectangle, rounded rectangle,
/// circle (an ellipse inside `size`), polygon or line, with an optional gradient and outline.
class ShapeRenderer : public Cloneable<ShapeRenderer, Renderer2D> {
public:
    enum class Kind { Rectangle, RoundedRectangle, Circle, Polygon, Line };

    Kind kind = Kind::Rectangle;
    /// Width and height of rectangles and circles, centred on the object (default 1×1).
    Vector2 size{1, 1};
    /// Corner radius of a rounded rectangle (default 0.1).
    float cornerRadius = 0.1f;
    /// Corners of a polygon (convex, or star-shaped around the first) or the points of a line.
    std::vector<Vector2> points;
    /// Width of a line (default 0.05).
    float lineWidth = 0.05f;
    Color color = Color::White();
    Gradient gradient;
    /// Width of an outline drawn around rectangles, circles and polygons; 0 for none.
    float outlineWidth = 0;
    Color outlineColor = Color::Black();

    void Draw(Painter& painter, const Camera2D& camera) const override;
};

} // namespace engine
