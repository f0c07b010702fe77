#pragma once

#include "engine/base/Math.h"
#include "engine/render/Rect.h"

#include <span>
#include <vector>

namespace engine {

/// Outlines of basic shapes as point lists (counter-clockwise in a y-up frame), and the cuts
/// used to fill part of a shape. Points are appended to `out`.
namespace Shapes {

/// Segments for a full circle of `radius` (in output pixels) so its edge looks round.
int CircleSegments(float radiusPixels);

void AddRect(const Rect& r, std::vector<Vector2>& out);
/// A rectangle with corners of `radius` (clamped to half the shorter side), `segments` per corner.
void AddRoundedRect(const Rect& r, float radius, int segments, std::vector<Vector2>& out);
void AddEllipse(Vector2 centre, Vector2 radii, int segments, std::vector<Vector2>& out);

/// Keeps the part of a convex polygon on one side of the line `axis` = `value` (axis 0: x, 1: y):
/// the side above the value when `keepAbove`, else below.
std::vector<Vector2> ClipAxis(const std::vector<Vector2>& polygon, int axis, float value, bool keepAbove);
/// The same into `out` (cleared first; its capacity is reused, so a warmed caller does not allocate).
/// `out` must not alias `polygon`.
void ClipAxis(std::span<const Vector2> polygon, int axis, float value, bool keepAbove,
              std::vector<Vector2>& out);

/// Where a radial fill starts, as a direction from the centre (y up).
enum class RadialOrigin { Bottom, Right, Top, Left };

/// The part of a convex polygon around `centre` swept by `fraction` (0..1) of a turn from
/// `origin`, clockwise or not: a pie whose first point is `centre` (fillable as a fan from it).
std::vector<Vector2> RadialSlice(const std::vector<Vector2>& polygon, Vector2 centre, RadialOrigin origin,
                                 float fraction, bool clockwise);
/// The same into `out` (cleared first; capacity reused). `out` must not alias `polygon`.
void RadialSlice(std::span<const Vector2> polygon, Vector2 centre, RadialOrigin origin, float fraction,
                 bool clockwise, std::vector<Vector2>& out);

/// Area of a simple polygon (positive either winding).
float Area(const std::vector<Vector2>& polygon);

} // namespace Shapes
} // namespace engine
