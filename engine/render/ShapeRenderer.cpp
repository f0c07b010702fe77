/*
 * Turns a shape component into points in its local frame and hands them to the Painter with a map
 * to design pixels. Lines take their own path as a ribbon of mapped points; the other kinds go
 * through Outline, once enlarged for the border and once at true size for the fill. Point buffers
 * are kept per thread and cleared before reuse.
 */
#include "engine/render/ShapeRenderer.h"

#include "engine/render/Camera2D.h"
#include "engine/render/Painter.h"
#include "engine/render/Shapes.h"

#include <algorithm>

namespace engine {

namespace {

// Appends to out without clearing it. A grow of 0.1 turns a 1×1 rectangle into one from -0.6 to
// 0.6 on both axes, and the corner radius grows equally so that both arcs share a centre. A line
// adds nothing, as Draw handles it earlier.
void Outline(ShapeRenderer::Kind kind, Vector2 size, float radius, const std::vector<Vector2>& points,
             float grow, float pixelsAcross, std::vector<Vector2>& out) {
    const Rect r{-size.x / 2 - grow, -size.y / 2 - grow, size.x + 2 * grow, size.y + 2 * grow};
    switch (kind) {
    case ShapeRenderer::Kind::Rectangle:
        Shapes::AddRect(r, out);
        break;
    case ShapeRenderer::Kind::RoundedRectangle:
        Shapes::AddRoundedRect(r, radius + grow, std::max(Shapes::CircleSegments(pixelsAcross) / 4, 3), out);
        break;
    case ShapeRenderer::Kind::Circle:
        Shapes::AddEllipse({0, 0}, r.Size() / 2, Shapes::CircleSegments(pixelsAcross), out);
        break;
    case ShapeRenderer::Kind::Polygon: {
        // Grow a polygon outwards from its centroid; enough for the convex shapes it is used for.
        Vector2 c;
        for (const Vector2& p : points) {
            c = c + p;
        }
        c = points.empty() ? c : c / static_cast<float>(points.size());
        for (const Vector2& p : points) {
            const Vector2 d = p - c;
            const float len = d.Length();
            // Moves the corner away from the mean by grow: an offset of (3, 4) has length 5, so a
            // grow of 1 makes it (3.6, 4.8). A corner on the mean has no direction and stays put,
            // which also avoids dividing by zero.
            out.push_back(len > 0 ? p + d * (grow / len) : p);
        }
        break;
    }
    case ShapeRenderer::Kind::Line:
        break;
    }
}

} // namespace

void ShapeRenderer::Draw(Painter& painter, const Camera2D& camera) const {
    const Affine2 toScreen = LocalToWorld(GetTransform()).Then(camera.WorldToScreenMap());
    // Output pixels per local unit, used only to choose how finely curves are divided; positions
    // and line widths stay in design pixels.
    const float pixelScale = toScreen.ScaleFactor() * painter.PixelScale();
    if (kind == Kind::Line) {
        if (points.size() < 2 || color.a <= 0) {
            return;
        }
        // Scratch kept between frames: shapes are drawn every frame and should not allocate.
        thread_local std::vector<Vector2> screen;
        thread_local std::vector<float> widths;
        thread_local std::vector<Color> colors;
        screen.clear();
        colors.clear();
        widths.assign(points.size(), lineWidth * toScreen.ScaleFactor());
        float xMin = points[0].x, yMin = points[0].y, xMax = xMin, yMax = yMin;
        for (const Vector2& p : points) {
            xMin = std::min(xMin, p.x), yMin = std::min(yMin, p.y), xMax = std::max(xMax, p.x),
            yMax = std::max(yMax, p.y);
        }
        for (const Vector2& p : points) {
            screen.push_back(toScreen.Apply(p));
            colors.push_back(gradient.At(color, p, xMin, yMin, xMax - xMin, yMax - yMin));
        }
        // The last argument is one output pixel measured in design pixels, 0.5 at a pixel scale of
        // 2.
        painter.Batch(0).AddRibbon(screen, widths, colors, 1.0f / painter.PixelScale());
        return;
    }
    // Half the longer side in output pixels: a 2×1 circle at 50 pixels per unit gives 50, hence 53
    // segments. Border and fill share this value, so their point counts match.
    const float across = std::max(size.x, size.y) / 2 * pixelScale;
    thread_local std::vector<Vector2> shape;
    shape.clear();
    // The border is the whole enlarged shape painted first; an opaque fill then leaves only its
    // rim visible.
    if (outlineWidth > 0 && outlineColor.a > 0) {
        Outline(kind, size, cornerRadius, points, outlineWidth, across, shape);
        painter.FillPolygon(shape, toScreen, outlineColor);
        shape.clear();
    }
    // A transparent start colour still needs drawing when the gradient ends in a visible one.
    if (color.a <= 0 && (gradient.direction == Gradient::Direction::None || gradient.to.a <= 0)) {
        return;
    }
    Outline(kind, size, cornerRadius, points, 0, across, shape);
    // Stops polygons with too few corners, and guarantees that shape[0] exists for the bounds
    // below.
    if (shape.size() < 3) {
        return;
    }
    if (gradient.direction == Gradient::Direction::None) {
        painter.FillPolygon(shape, toScreen, color);
        return;
    }
    float xMin = shape[0].x, yMin = shape[0].y, xMax = xMin, yMax = yMin;
    for (const Vector2& p : shape) {
        xMin = std::min(xMin, p.x), yMin = std::min(yMin, p.y), xMax = std::max(xMax, p.x),
        yMax = std::max(yMax, p.y);
    }
    painter.FillGradient(shape, toScreen, gradient.direction, color, gradient.to,
                         Rect::FromMinMax({xMin, yMin}, {xMax, yMax}));
}

} // namespace engine
