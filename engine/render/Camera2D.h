#pragma once

#include "engine/object/World.h"
#include "engine/render/Affine2.h"
#include "engine/render/DesignSpace.h"

namespace engine {

/// The world camera: an orthographic view, world units (y up) to design pixels (y down).
///
/// By default it shows y from −4.8 at the bottom of the screen to 9.6 at the top (14.4 units over
/// 960 px, so 66.7 px a unit) and x from −4.05 to 4.05: the lanes at x = ±0.375 and ±1.125, the
/// release line at y = 4.5 and the target line at y = −3 are all on screen, with room above the
/// release line for the characters.
class Camera2D final : public WorldService {
public:
    explicit Camera2D(World&) {}

    /// The world point at the centre of the screen (default (0, 2.4)).
    Vector2 center{0, 2.4f};
    /// World units from the bottom to the top of the screen (default 14.4).
    float viewHeight = 14.4f;
    /// Colour behind the world (default a deep blue-violet).
    Color background = Color::Hex(0x1b1733);

    float PixelsPerUnit() const { return DesignHeight / viewHeight; }
    Vector2 WorldToScreen(Vector2 world) const { return WorldToScreenMap().Apply(world); }
    Vector2 ScreenToWorld(Vector2 screen) const { return WorldToScreenMap().Inverse().Apply(screen); }
    Affine2 WorldToScreenMap() const {
        const float k = PixelsPerUnit();
        return {k, 0, 0, -k, DesignWidth / 2 - center.x * k, DesignHeight / 2 + center.y * k};
    }
};

} // namespace engine
