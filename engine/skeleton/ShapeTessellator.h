#pragma once

#include "engine/skeleton/SkeletonData.h"

#include <vector>

namespace engine {

/// How a closed shape is drawn: its fill (per-point colours) and an outline centred on its edge.
struct ShapeStyle {
    bool fill = true;
    Color outline = Color::Black();
    float outlineWidth = 0; ///< in the shape's units; 0 draws no outline
};

/// Appends the triangles of a closed shape (any winding, concave allowed) to `out`. Every edge
/// gets a transparent fringe (see ShapeVertex::extrude) so that edges come out smooth.
/// `colors` holds one colour per point.
void TessellateClosedShape(std::vector<Vector2> points, std::vector<Color> colors, const ShapeStyle& style,
                           Attachment& out);

/// Appends a stroke of `width` along an open polyline, with round or square-cut ends.
void TessellateStroke(std::vector<Vector2> points, Color color, float width, bool roundCaps, Attachment& out);

/// Chaikin corner cutting, `iterations` times: each pass doubles the points and rounds corners.
/// Colours (when given, one per point) are cut along. An open line keeps its end points.
void SmoothPoints(std::vector<Vector2>& points, std::vector<Color>* colors, int iterations, bool closed);

/// Points of an ellipse around (cx, cy), counter-clockwise.
std::vector<Vector2> EllipsePoints(float cx, float cy, float rx, float ry, int segments);

/// Points of a rectangle centred on (cx, cy) with corners rounded by `radius`, counter-clockwise.
std::vector<Vector2> RoundedRectPoints(float cx, float cy, float width, float height, float radius,
                                       int cornerSegments);

} // namespace engine
