#include "game/gameplay/WorldLabel.h"

#include "engine/object/Transform.h"
#include "engine/render/Affine2.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Painter.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace game {

namespace {
// Kept between draws: assigning into it reuses its strings' buffers (a fresh one allocates).
const engine::TextRequest& RequestFor(const WorldLabel& label, float ppu, const std::string& words) {
    thread_local engine::TextRequest request;
    request.fontPath = engine::Text::BoldFont;
    request.pixelSize = static_cast<int>(std::lround(label.height * ppu));
    request.outlinePixels = static_cast<int>(std::lround(label.outlineWidth * ppu));
    request.align = engine::HorizontalAlign::Center;
    request.text = words;
    return request;
}

engine::Rect BoxFor(const WorldLabel& label, float ppu) {
    const float boxWidth = 1000;
    const float boxHeight = label.height * ppu * 2;
    return {-boxWidth / 2, -boxHeight / 2, boxWidth, boxHeight};
}
} // namespace

void WorldLabel::Draw(engine::Painter& painter, const engine::Camera2D& camera) const {
    if (text.empty()) {
        if (!readyText.empty()) {
            KeepReady(painter, camera, readyText);
        }
        return;
    }
    if (color.a <= 0) {
        return;
    }
    // The painter lays text out in design pixels, so the label's local frame is one of design
    // pixels: world units shrunk by the camera's pixels per unit, then the object's own place.
    const float ppu = camera.PixelsPerUnit();
    const engine::Affine2 toScreen = engine::Affine2::Scale(1 / ppu, 1 / ppu)
                                         .Then(engine::LocalToWorld(GetTransform()))
                                         .Then(camera.WorldToScreenMap());
    painter.DrawText(RequestFor(*this, ppu, text), BoxFor(*this, ppu), toScreen,
                     engine::VerticalAlign::Middle, color, outlineColor.WithAlpha(outlineColor.a * color.a));
}

void WorldLabel::KeepReady(engine::Painter& painter, const engine::Camera2D& camera,
                           const std::string& words) const {
    const float ppu = camera.PixelsPerUnit();
    painter.PrepareText(RequestFor(*this, ppu, words), BoxFor(*this, ppu).width);
}

} // namespace game
