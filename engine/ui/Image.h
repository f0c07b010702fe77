#pragma once

#include "engine/render/Bitmap.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/Shapes.h"
#include "engine/ui/Graphic.h"

#include <vector>

namespace engine {

/// A filled UI rect: a sprite stretched over it or a solid shape (rectangle, rounded rectangle,
/// circle) with an optional gradient and outline. It can show only part of itself, cut
/// horizontally, vertically or radially by the fill amount (a progress bar, a cooldown ring).
class Image : public Cloneable<Image, Graphic> {
public:
    enum class Shape { Rectangle, RoundedRectangle, Circle };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    /// Drawn over the shape when set; the colour tints it.
    Sprite sprite;
    Shape shape = Shape::Rectangle;
    /// Corner radius of a rounded rectangle in design pixels (default 12).
    float cornerRadius = 12;
    /// Colour change across the shape (the image's colour at the bottom or left).
    Gradient gradient;
    /// Width of an outline around the whole shape, in design pixels; 0 for none.
    float outlineWidth = 0;
    Color outlineColor = Color::Black();

    /// Only part of the shape is drawn, as the fill amount says (default false).
    bool filled = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Where filling starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    /// Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    /// Radial fills turn clockwise (default true).
    bool fillClockwise = true;

    float GetFillAmount() const { return fillAmount; }
    /// 0..1 (default 1); values outside are clamped.
    void SetFillAmount(float amount) { fillAmount = Clamp01(amount); }

    /// The outline of what is drawn for `rect`, given `pixelsAcross` (screen size, for curve detail).
    void BuildShape(const Rect& rect, float pixelsAcross, std::vector<Vector2>& out) const;
    void Draw(const UiDrawContext& context) const override;

private:
    void Outline(const Rect& rect, float pixelsAcross, float grow, std::vector<Vector2>& out) const;

    float fillAmount = 1;
};

} // namespace engine
