#pragma once

#include "engine/render/Bitmap.h"
#include "engine/render/Renderer2D.h"

namespace engine {

/// Draws a sprite at its object, sized by the sprite's pixels per unit and the object's scale.
class SpriteRenderer : public Cloneable<SpriteRenderer, Renderer2D> {
public:
    Sprite sprite;
    /// Multiplied into the sprite's pixels (default white).
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    void Draw(Painter& painter, const Camera2D& camera) const override;
};

} // namespace engine
