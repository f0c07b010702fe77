#include "game/gameplay/WorldLabel.h"

#include "engine/object/Transform.h"
#include "engine/render/Affine2.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Painter.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace game {

void WorldLabel::Draw(engine::Painter& painter, const engine::Camera2D& camera) const {
    const bool preparing = text.empty();
    if ((preparing && readyText.empty()) || (!preparing && color.a <= 0)) {
        return;
    }
    // The painter lays text out in design pixels, so the label's local frame is one of design
    // pixels: world units shrunk by the camera's pixels per unit, then the object's own place.
    const float ppu = camera.PixelsPerUnit();
    // Kept between draws: assigning into it reuses its strings' buffers (a fresh one allocates).
    thread_local engine::TextRequest request;
    request.fontPath = engine::Text::BoldFont;
    request.pixelSize = static_cast<int>(std::lround(height * ppu));
    request.outlinePixels = static_cast<int>(std::lround(outlineWidth * ppu));
    request.align = engine::HorizontalAlign::Center;
    request.text = preparing ? readyText : text;
    const float boxWidth = 1000;
    const float boxHeight = height * ppu * 2;
    const engine::Rect box{-boxWidth / 2, -boxHeight / 2, boxWidth, boxHeight};
    if (preparing) {
        painter.PrepareText(request, box);
        return;
    }
    const engine::Affine2 toScreen = engine::Affine2::Scale(1 / ppu, 1 / ppu)
                                         .Then(engine::LocalToWorld(GetTransform()))
                                         .Then(camera.WorldToScreenMap());
    painter.DrawText(request, box, toScreen, engine::VerticalAlign::Middle, color,
                     outlineColor.WithAlpha(outlineColor.a * color.a));
}

} // namespace game
