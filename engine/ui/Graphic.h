#pragma once

#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/render/Affine2.h"
#include "engine/render/Rect.h"

namespace engine {

class Painter;
class RectTransform;

/// What a graphic needs to draw itself.
struct UiDrawContext {
    Painter& painter;
    /// The graphic's local space to design pixels.
    Affine2 toScreen;
    /// The graphic's rect in its local space.
    Rect rect;
    /// Opacity from the canvas groups above, multiplied into every colour.
    float alpha = 1;
};

/// Something a UI canvas draws in its rect: the base of Image and Text. It is hit by the UI
/// raycast when `raycastTarget` is set and its object is on the UI layer.
class Graphic : public Component {
public:
    Graphic() = default;
    Graphic(const Graphic&) = default;

    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
    /// Hit by the UI raycast (default true).
    bool raycastTarget = true;
    /// Multiplied into the colour while drawing; buttons set it to show pressed and disabled looks.
    Color stateTint = Color::White();

    /// The rect transform of this object (null if it has a plain transform).
    RectTransform* GetRectTransform() const;
    /// Draws the graphic.
    virtual void Draw(const UiDrawContext& context) const = 0;

protected:
    void Awake() override;
    /// The colour to draw with: colour × state tint × group alpha.
    Color DrawColor(Color base, float alpha) const {
        return {base.r * stateTint.r, base.g * stateTint.g, base.b * stateTint.b,
                base.a * stateTint.a * alpha};
    }

    Color color = Color::White();
};

} // namespace engine
