/*
 * Builds an image's shape as a polygon and paints it. Draw lays a grown copy down first as the
 * outline, then has BuildShape make the shape and cut it to the fill amount, and paints the result
 * with the sprite, the plain colour or the gradient. The point buffers are kept per thread and
 * reused, so their contents last only until the next call.
 */
#include "engine/ui/Image.h"

#include "engine/render/Painter.h"

#include <algorithm>

namespace engine {

void Image::Outline(const Rect& r0, float pixelsAcross, float grow, std::vector<Vector2>& out) const {
    const Rect r{r0.x - grow, r0.y - grow, r0.width + 2 * grow, r0.height + 2 * grow};
    switch (shape) {
    case Shape::Rectangle:
        Shapes::AddRect(r, out);
        break;
    case Shape::RoundedRectangle:
        // The radius grows with the rect, which keeps the outline equally wide round the corners.
        // Curve detail follows the radius on screen: radius 12 on a rect 100 wide that covers 200
        // pixels is 24 pixels. Each corner gets a quarter of the circle's segments, but at least
        // 3.
        Shapes::AddRoundedRect(
            r, cornerRadius + grow,
            std::max(Shapes::CircleSegments(cornerRadius * pixelsAcross / std::max(r0.width, 1.0f)) / 4, 3),
            out);
        break;
    case Shape::Circle:
        Shapes::AddEllipse(r.Center(), r.Size() / 2, Shapes::CircleSegments(pixelsAcross / 2), out);
        break;
    }
}

void Image::BuildShape(const Rect& rect, float pixelsAcross, std::vector<Vector2>& out) const {
    out.clear();
    Outline(rect, pixelsAcross, 0, out);
    if (!filled || fillAmount >= 1) {
        return;
    }
    // Cut into a kept buffer and swapped back: a bar filling every frame does not allocate.
    thread_local std::vector<Vector2> cut;
    switch (fillMethod) {
    case FillMethod::Horizontal:
        // For x 0, width 200 and fill 0.25, origin 0 cuts at 50 and keeps the left part; origin 1
        // cuts at 150 and keeps the right.
        Shapes::ClipAxis(out, 0,
                         fillOrigin == 1 ? rect.XMax() - fillAmount * rect.width
                                         : rect.x + fillAmount * rect.width,
                         fillOrigin == 1, cut);
        break;
    case FillMethod::Vertical:
        Shapes::ClipAxis(out, 1,
                         fillOrigin == 1 ? rect.YMax() - fillAmount * rect.height
                                         : rect.y + fillAmount * rect.height,
                         fillOrigin == 1, cut);
        break;
    case FillMethod::Radial360:
        // The origin is a plain int, so it is clamped before the cast to the enum.
        Shapes::RadialSlice(out, rect.Center(),
                            static_cast<Shapes::RadialOrigin>(std::clamp(fillOrigin, 0, 3)), fillAmount,
                            fillClockwise, cut);
        break;
    }
    out.swap(cut);
    // At zero fill any points left by the cut are dropped, and Draw then stops at its three-point
    // test.
    if (fillAmount <= 0) {
        out.clear();
    }
}

void Image::Draw(const UiDrawContext& ctx) const {
    // Invisible hit areas (a list's viewport, a slider's strip) take the pointer but draw nothing.
    const bool gradientShows = gradient.direction != Gradient::Direction::None && gradient.to.a > 0;
    // The gradient's end colour is checked too, as it can show even when the image's own colour is
    // fully clear.
    if (DrawColor(color, ctx.alpha).a <= 0 && !gradientShows && (outlineWidth <= 0 || outlineColor.a <= 0)) {
        return;
    }
    const float across = ctx.rect.width * ctx.toScreen.ScaleFactor() * ctx.painter.PixelScale();
    thread_local std::vector<Vector2> points;
    // The outline is a solid shape painted underneath, so a see-through fill lets its colour show.
    // A partly filled image gets none.
    if (outlineWidth > 0 && outlineColor.a > 0 && (!filled || fillAmount >= 1)) {
        points.clear();
        Outline(ctx.rect, across, outlineWidth, points);
        ctx.painter.FillPolygon(points, ctx.toScreen, DrawColor(outlineColor, ctx.alpha));
    }
    BuildShape(ctx.rect, across, points);
    if (points.size() < 3) {
        return;
    }
    // A valid sprite wins over the gradient. It is given the full rect, not the cut one, so a
    // partial fill reveals part of the picture instead of squeezing it.
    if (sprite.IsValid()) {
        ctx.painter.ImagePolygon(sprite.bitmap, points, ctx.rect, ctx.toScreen, DrawColor(color, ctx.alpha));
        return;
    }
    if (gradient.direction == Gradient::Direction::None) {
        ctx.painter.FillPolygon(points, ctx.toScreen, DrawColor(color, ctx.alpha));
        return;
    }
    // The full rect is passed here too, so a half-filled bar shows the first half of the colour
    // change.
    ctx.painter.FillGradient(points, ctx.toScreen, gradient.direction, DrawColor(color, ctx.alpha),
                             DrawColor(gradient.to, ctx.alpha), ctx.rect);
}

} // namespace engine
