#pragma once

#include "engine/base/Math.h"
#include "engine/render/Renderer2D.h"

#include <string>

namespace engine {
class Painter;
class Camera2D;
} // namespace engine

namespace game {

/// Bold outlined text standing in the world (the grade popup over the lanes), centred on its
/// object and scaled with it.
class WorldLabel : public engine::Cloneable<WorldLabel, engine::Renderer2D> {
public:
    /// UTF-8 text (default empty: nothing is drawn).
    std::string text;
    /// A text the label is to show later (default none): while `text` is empty it is kept ready
    /// at the label's size, rasterised or, for a number, its digit cells made, so that showing it
    /// (or another number) costs no rasterising then.
    std::string readyText;
    /// Line height in world units at scale 1 (default 0.6).
    float height = 0.6f;
    engine::Color color = engine::Color::White();
    /// Outline width in world units (default 0.05); 0 for none.
    float outlineWidth = 0.05f;
    engine::Color outlineColor = engine::Color::Black();

    /// The fields a prefab sets, by name.
    template <class Field> void Fields(Field&& field) {
        field("text", text);
        field("height", height);
        field("color", color);
        field("outlineWidth", outlineWidth);
        field("outlineColor", outlineColor);
        field("sortingLayer", sortingLayer);
        field("sortingOrder", sortingOrder);
    }

    engine::Color GetColor() const { return color; }
    void SetColor(engine::Color value) { color = value; }

    void Draw(engine::Painter& painter, const engine::Camera2D& camera) const override;
    /// Keeps `words` ready as this label would draw them (see Painter::PrepareText), drawing
    /// nothing: for words it shows later, called each frame until then.
    void KeepReady(engine::Painter& painter, const engine::Camera2D& camera, const std::string& words) const;
};

} // namespace game
