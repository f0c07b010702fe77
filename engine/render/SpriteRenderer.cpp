/*
 * Draws one sprite as a textured quad, built in local units around the pivot and carried to the
 * screen by the object's transform followed by the camera's map.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/Camera2D.h"
#include "engine/render/Painter.h"

namespace engine {

void SpriteRenderer::Draw(Painter& painter, const Camera2D& camera) const {
    if (!sprite.IsValid() || color.a <= 0) {
        return;
    }
    const float w = static_cast<float>(sprite.bitmap->width) / sprite.pixelsPerUnit;
    const float h = static_cast<float>(sprite.bitmap->height) / sprite.pixelsPerUnit;
    // The pivot is a fraction of the size and lands on the local origin: a width of 2 with pivot.x
    // 0.5 spans -1 to 1.
    const Rect r{-sprite.pivot.x * w, -sprite.pivot.y * h, w, h};
    const Vector2 quad[4] = {
        {r.XMin(), r.YMin()}, {r.XMax(), r.YMin()}, {r.XMax(), r.YMax()}, {r.XMin(), r.YMax()}};
    // Flipping mirrors the uv rectangle rather than the quad, so the winding stays the same.
    Rect uv = r;
    if (flipX) {
        // Starts at the far edge and runs backwards: x -1 with width 2 becomes x 1 with width -2.
        uv = {uv.XMax(), uv.y, -uv.width, uv.height};
    }
    if (flipY) {
        uv = {uv.x, uv.YMax(), uv.width, -uv.height};
    }
    const Affine2 toScreen = LocalToWorld(GetTransform()).Then(camera.WorldToScreenMap());
    painter.ImagePolygon(sprite.bitmap, quad, uv, toScreen, color);
}

} // namespace engine
