/*
 * Turns one JSON attachment into tessellated geometry. LoadAttachment reads the transform and
 * smoothing shared by all types, then takes one of two routes: a line becomes a stroke, while the
 * other types yield an outline that is coloured, smoothed, transformed and tessellated as a closed
 * shape. Colours are chosen before the transform, so a gradient turns with its shape. Bad input
 * goes to Fail with the JSON path of the field at fault.
 */
#include "engine/skeleton/AttachmentLoader.h"

#include "engine/skeleton/ShapeTessellator.h"

#include <algorithm>
#include <cmath>

namespace engine::skeletonjson {

namespace {

// Bounds that keep a hostile file from asking for unbounded work at load time.
constexpr std::size_t MaxPoints = 512;
constexpr int MaxSmooth = 4;

std::vector<Vector2> Points(const Json& obj, std::size_t minimum, const std::string& path) {
    const Json* v = Find(obj, "points");
    if (!v) {
        // The code relies on Fail not returning: `v` is null here and is dereferenced just below.
        Fail(path + ".points", "missing");
    }
    RequireArray(*v, path + ".points");
    // `minimum` counts points while the array holds two numbers for each, so a minimum of 3
    // accepts 6 to 1024 numbers and refuses an odd count.
    if (v->size() % 2 != 0 || v->size() < minimum * 2 || v->size() > MaxPoints * 2) {
        Fail(path + ".points", "expected " + std::to_string(minimum) + " to " + std::to_string(MaxPoints) +
                                   " points as a flat list [x0, y0, x1, y1, ...]");
    }
    std::vector<Vector2> points;
    for (std::size_t i = 0; i < v->size(); i += 2) {
        // The reported index is that of the x value in the flat list, so the third point appears
        // as points[4].
        const std::string at = path + ".points[" + std::to_string(i) + "]";
        const Json& x = (*v)[i];
        const Json& y = (*v)[i + 1];
        // The type is tested first, so that get is called on numbers only. Values that are not
        // finite or lie beyond 1e6 either way are refused with the same message.
        if (!x.is_number() || !y.is_number() || !std::isfinite(x.get<double>()) ||
            !std::isfinite(y.get<double>()) || std::fabs(x.get<double>()) > 1e6 ||
            std::fabs(y.get<double>()) > 1e6) {
            Fail(at, "expected a number");
        }
        points.push_back({x.get<float>(), y.get<float>()});
    }
    return points;
}

// Fill colours, one per point: per-point "colors", a vertical "gradient" (top = highest y in the
// shape's own frame) or a flat "fill".
std::vector<Color> FillColors(const Json& obj, const std::vector<Vector2>& points, const std::string& path) {
    // The first one present decides, in the order colors, gradient, fill. A "fill" of "none"
    // beside one of the others still turns the fill off in LoadAttachment.
    if (const Json* colors = Find(obj, "colors")) {
        RequireArray(*colors, path + ".colors");
        if (colors->size() != points.size()) {
            Fail(path + ".colors", "expected one colour per point (" + std::to_string(points.size()) + ")");
        }
        std::vector<Color> out;
        for (std::size_t i = 0; i < colors->size(); ++i) {
            out.push_back(ParseColor((*colors)[i], path + ".colors[" + std::to_string(i) + "]"));
        }
        return out;
    }
    if (const Json* gradient = Find(obj, "gradient")) {
        const std::string at = path + ".gradient";
        RequireObject(*gradient, at);
        const Color top = ColorField(*gradient, "top", Color::White(), at);
        const Color bottom = ColorField(*gradient, "bottom", Color::White(), at);
        float lo = points.front().y, hi = lo;
        for (Vector2 p : points) {
            lo = std::min(lo, p.y);
            hi = std::max(hi, p.y);
        }
        std::vector<Color> out;
        for (Vector2 p : points) {
            // With y running from 10 to 50, a point at 20 lies a quarter of the way from bottom to
            // top. A shape without height takes the top colour, which avoids 0 / 0.
            out.push_back(Lerp(bottom, top, hi > lo ? (p.y - lo) / (hi - lo) : 1.0f));
        }
        return out;
    }
    // Handled before ColorField, as "none" is a keyword here and not a colour. The list still
    // holds one colour per point, like the other branches.
    if (const Json* fill = Find(obj, "fill"); fill && fill->is_string() && *fill == "none") {
        return std::vector<Color>(points.size(), Color::Clear());
    }
    return std::vector<Color>(points.size(), ColorField(obj, "fill", Color::White(), path));
}

struct LocalTransform {
    float x, y, rotation, scaleX, scaleY;
    // Scales, then rotates, then moves: with scaleX 2, no rotation and x 5, a point at x 1 lands
    // at 7. Another order would scale the offset or skew the shape.
    Vector2 Apply(Vector2 p) const { return Rotate({p.x * scaleX, p.y * scaleY}, rotation) + Vector2{x, y}; }
    // A stroke has one width, so unequal scales are merged into their geometric mean: 4 and 1 give
    // 2. fabs keeps a mirrored shape, with one negative scale, from taking the root of a negative
    // number.
    float WidthScale() const { return std::sqrt(std::fabs(scaleX * scaleY)); }
};

} // namespace

Attachment LoadAttachment(const Json& value, const std::string& name, const std::string& path) {
    RequireObject(value, path);
    const std::string type = RequiredString(value, "type", path);
    const LocalTransform local{Number(value, "x", 0, path), Number(value, "y", 0, path),
                               Number(value, "rotation", 0, path), Number(value, "scaleX", 1, path),
                               Number(value, "scaleY", 1, path)};
    const int smooth = Integer(value, "smooth", 0, 0, MaxSmooth, path);

    Attachment out;
    out.name = name;
    if (type == "line") {
        std::vector<Vector2> points = Points(value, 2, path);
        const float width = RequiredNumber(value, "width", path);
        if (width <= 0) {
            Fail(path + ".width", "must be greater than 0");
        }
        const std::string cap = String(value, "cap", "round", path);
        if (cap != "round" && cap != "butt") {
            Fail(path + ".cap", "expected \"round\" or \"butt\"");
        }
        // Smoothed as an open path, without colours, since a line has a single one.
        SmoothPoints(points, nullptr, smooth, false);
        for (Vector2& p : points) {
            p = local.Apply(p);
        }
        // The points are already transformed, so the width has to be scaled separately to match
        // them.
        TessellateStroke(std::move(points), ColorField(value, "color", Color::White(), path),
                         width * local.WidthScale(), cap == "round", out);
        return out;
    }

    std::vector<Vector2> points;
    if (type == "polygon") {
        points = Points(value, 3, path);
    } else if (type == "ellipse" || type == "circle") {
        const float cx = Number(value, "cx", 0, path), cy = Number(value, "cy", 0, path);
        const int segments = Integer(value, "segments", 32, 3, 256, path);
        const float rx =
            type == "circle" ? RequiredNumber(value, "r", path) : RequiredNumber(value, "rx", path);
        const float ry = type == "circle" ? rx : RequiredNumber(value, "ry", path);
        if (rx <= 0 || ry <= 0) {
            // Names the field that failed; when both radii are bad, rx is reported.
            Fail(path + (type == "circle" ? ".r" : rx <= 0 ? ".rx" : ".ry"), "must be greater than 0");
        }
        points = EllipsePoints(cx, cy, rx, ry, segments);
    } else if (type == "rect") {
        const float width = RequiredNumber(value, "width", path),
                    height = RequiredNumber(value, "height", path);
        if (width <= 0 || height <= 0) {
            Fail(path + (width <= 0 ? ".width" : ".height"), "must be greater than 0");
        }
        points = RoundedRectPoints(Number(value, "cx", 0, path), Number(value, "cy", 0, path), width, height,
                                   Number(value, "radius", 0, path),
                                   Integer(value, "cornerSegments", 6, 1, 32, path));
    } else {
        Fail(path + ".type", "unknown attachment type \"" + type.substr(0, 32) +
                                 "\" (expected polygon, ellipse, circle, rect or line)");
    }
    // Must come before FillColors, which would accept any list of the right length. The points of
    // the other types are generated, not listed in the file.
    if (Find(value, "colors") && type != "polygon") {
        Fail(path + ".colors", "per-point colours are for polygons only");
    }
    std::vector<Color> colors = FillColors(value, points, path);
    // The tessellator takes points and colours as parallel lists, so smoothing is given both.
    SmoothPoints(points, &colors, smooth, true);
    for (Vector2& p : points) {
        p = local.Apply(p);
    }
    ShapeStyle style;
    // FillColors has already made these colours clear; this also tells the tessellator to leave
    // out the fill.
    if (const Json* fill = Find(value, "fill"); fill && fill->is_string() && *fill == "none") {
        style.fill = false;
    }
    style.outline = ColorField(value, "outline", Color::Black(), path);
    // Scaled like a line's width, since the outline follows points that are already transformed.
    // Unlike a line's width, 0 is allowed and is the default.
    style.outlineWidth = Number(value, "outlineWidth", 0, path) * local.WidthScale();
    if (style.outlineWidth < 0) {
        Fail(path + ".outlineWidth", "must not be negative");
    }
    TessellateClosedShape(std::move(points), std::move(colors), style, out);
    return out;
}

} // namespace engine::skeletonjson
