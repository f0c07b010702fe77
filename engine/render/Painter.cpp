/*
 * Turns shapes, images and text in local space into screen triangles, gathered into one batch for
 * as long as the texture and clip stay the same. Each draw call maps its points through
 * `toScreen`, picks a texture through Batch and appends to the mesh it returns; Flush hands the
 * mesh to the device, so the last triangles need a closing Flush. Sizes that must match output
 * pixels, such as fringes and glyphs, are worked out with PixelScale. The point, colour and
 * request buffers are shared scratch that the next call overwrites.
 */
#include "engine/render/Painter.h"

#include "engine/render/Shapes.h"

#include <algorithm>
#include <cmath>

namespace engine {

// `texts_` may be null: PrepareText and DrawText then return without doing anything.
Painter::Painter(RenderDevice& device_, TextureCache& textures_, TextCache* texts_)
    : device(device_), textures(textures_), texts(texts_) {}

MeshBuilder& Painter::Batch(TextureId texture) {
    if (texture != batchTexture) {
        // Flush draws with batchTexture, so the waiting triangles must go out before it changes.
        Flush();
        batchTexture = texture;
    }
    return batch;
}

void Painter::SetClip(std::optional<Rect> screenRect) {
    if (screenRect == clip) {
        return;
    }
    // Triangles already queued belong to the old clip, so they are drawn before the device gets
    // the new one.
    Flush();
    clip = screenRect;
    device.SetClipRect(clip);
}

void Painter::Flush() {
    if (!batch.Empty()) {
        device.DrawTriangles(batchTexture, batch.vertices, batch.indices);
    }
    batch.Clear();
}

void Painter::FillPolygon(std::span<const Vector2> local, const Affine2& toScreen, Color color,
                          std::span<const Color> colors) {
    screenPoints.clear();
    for (const Vector2& p : local) {
        screenPoints.push_back(toScreen.Apply(p));
    }
    // The fringe is one output pixel wide whatever the window size.
    const float feather = 1.0f / std::max(PixelScale(), 0.01f);
    // Per-point colours count only when there is one for every point; a shorter or empty span
    // falls back to the single colour.
    if (colors.size() >= local.size()) {
        Batch(0).AddPolygon(screenPoints, colors, feather);
    } else {
        Batch(0).AddPolygon(screenPoints, color, feather);
    }
}

// Paints an opaque, upright gradient as flat bands cut from the polygon across the gradient's
// axis, then adds one soft fringe around the whole outline. Other cases go to FillPolygon with a
// colour per vertex.
void Painter::FillGradient(std::span<const Vector2> local, const Affine2& toScreen,
                           Gradient::Direction direction, Color from, Color to, const Rect& bounds) {
    if (local.size() < 3) {
        return;
    }
    const Gradient gradient{direction, to};
    const bool vertical = direction == Gradient::Direction::Vertical;
    // ClipAxis cuts along a screen axis, which matches the gradient's local axis only when the
    // transform does not mix x and y.
    const bool upright = std::abs(toScreen.b) < 1e-6f && std::abs(toScreen.c) < 1e-6f;
    colors.clear();
    for (const Vector2& p : local) {
        colors.push_back(gradient.At(from, p, bounds.x, bounds.y, bounds.width, bounds.height));
    }
    // Bands are opaque only: the software rasteriser is not watertight along shared edges, so
    // bands overlap by a pixel, which only an opaque band may do without showing a seam.
    if (direction == Gradient::Direction::None || !upright || from.a < 1 || to.a < 1) {
        FillPolygon(local, toScreen, from, colors);
        return;
    }
    screenPoints.clear();
    for (const Vector2& p : local) {
        screenPoints.push_back(toScreen.Apply(p));
    }
    const float feather = 1.0f / std::max(PixelScale(), 0.01f);
    const int axis = vertical ? 1 : 0;
    const Vector2 s0 = toScreen.Apply(bounds.Min());
    const Vector2 s1 = toScreen.Apply(bounds.Max());
    const float a0 = axis ? s0.y : s0.x;
    const float a1 = axis ? s1.y : s1.x;
    const float steps = std::max({std::abs(to.r - from.r), std::abs(to.g - from.g), std::abs(to.b - from.b),
                                  std::abs(to.a - from.a)}) *
                        255.0f;
    const float span = std::abs(a1 - a0) * PixelScale();
    // No more bands than 8-bit colour steps, and none thinner than about two output pixels unless
    // one band is all there is: black to white over 100 pixels gives min(255, 50) = 50 bands. The
    // lower limit of 1 also covers equal colours and keeps the divisions below valid.
    const int bands = std::clamp(static_cast<int>(std::ceil(std::min(steps, span / 2))), 1, 256);
    MeshBuilder& mesh = Batch(0);
    for (int i = 0; i < bands; ++i) {
        // One output pixel, in screen units and in the direction the bands run; at a PixelScale of
        // 2 that is 0.5. The last band has no neighbour to overlap.
        const float overlap = i + 1 < bands ? (a1 > a0 ? 1.0f : -1.0f) / PixelScale() : 0.0f;
        const float lo = Lerp(a0, a1, static_cast<float>(i) / static_cast<float>(bands));
        const float hi = Lerp(a0, a1, static_cast<float>(i + 1) / static_cast<float>(bands)) + overlap;
        // The axis may run backwards on screen (a1 below a0), so the two cuts take the smaller and
        // larger end rather than lo and hi as they come.
        Shapes::ClipAxis(screenPoints, axis, std::min(lo, hi), true, clipped);
        Shapes::ClipAxis(clipped, axis, std::max(lo, hi), false, band);
        // Each band takes the colour at its middle, so the first of 50 lies 0.01 of the way to
        // `to`. Feather is 0 because soft edges between bands would show as seams.
        mesh.AddPolygon(band, Lerp(from, to, (static_cast<float>(i) + 0.5f) / static_cast<float>(bands)), 0);
    }
    mesh.AddFringe(screenPoints, colors, feather);
}

void Painter::ImagePolygon(const std::shared_ptr<const Bitmap>& bitmap, std::span<const Vector2> local,
                           const Rect& uvRect, const Affine2& toScreen, Color color) {
    const TextureId texture = Texture(bitmap);
    if (!texture || uvRect.width == 0 || uvRect.height == 0) {
        return;
    }
    screenPoints.clear();
    uvs.clear();
    for (const Vector2& p : local) {
        screenPoints.push_back(toScreen.Apply(p));
        // Local y grows upwards but v grows downwards, hence the flip: with y 0 and height 100, a
        // point at y = 75 gets v = 0.25.
        uvs.push_back({(p.x - uvRect.x) / uvRect.width, 1 - (p.y - uvRect.y) / uvRect.height});
    }
    Batch(texture).AddTexturedPolygon(screenPoints, uvs, color);
}

// Converts a request to output pixels in the shared `scaled`, which the next call overwrites. At
// scale 1.5 a size of 24 becomes 36.
const TextRequest& Painter::Scaled(const TextRequest& request, float boxWidth) {
    const float scale = std::max(PixelScale(), 0.01f);
    // Assigned into a kept request, so its strings reuse their buffers frame after frame.
    scaled.fontPath = request.fontPath;
    scaled.text = request.text;
    scaled.align = request.align;
    scaled.pixelSize = static_cast<int>(std::lround(static_cast<float>(request.pixelSize) * scale));
    scaled.outlinePixels = static_cast<int>(std::lround(static_cast<float>(request.outlinePixels) * scale));
    // The request's wrapWidth only switches wrapping on; the width comes from the box, rounded
    // down so that lines do not outgrow it.
    scaled.wrapWidth = request.wrapWidth > 0 ? static_cast<int>(std::floor(boxWidth * scale)) : 0;
    return scaled;
}

// Makes the same cache lookups as DrawText without drawing. The request, box width and pixel scale
// must match the later draw for both to ask for the same scaled text.
void Painter::PrepareText(const TextRequest& request, float boxWidth) {
    if (!texts || request.text.empty() || request.pixelSize <= 0) {
        return;
    }
    Scaled(request, boxWidth);
    if (!texts->Digits(scaled).strip) {
        texts->Get(scaled);
    }
}

void Painter::DrawText(const TextRequest& request, const Rect& box, const Affine2& toScreen,
                       VerticalAlign vertical, Color color, Color outlineColor) {
    if (!texts || request.text.empty() || request.pixelSize <= 0) {
        return;
    }
    const float scale = std::max(PixelScale(), 0.01f);
    const HorizontalAlign horizontal = request.align;
    Scaled(request, box.width);
    // A number is drawn from cached digit cells: a score counting up is never rasterised again.
    const TextCache::DigitRun digits = texts->Digits(scaled);
    const TextCache::Entry* entry = digits.strip ? nullptr : texts->Get(scaled);
    if (!digits.strip && !entry) {
        return;
    }
    // Cached sizes are in output pixels; dividing by the scale brings them back to the box's
    // units.
    const float w = static_cast<float>(digits.strip ? digits.width : entry->width) / scale;
    const float h = static_cast<float>(digits.strip ? digits.strip->Height() : entry->height) / scale;
    float x = box.x;
    if (horizontal == HorizontalAlign::Center) {
        x = box.x + (box.width - w) / 2;
    } else if (horizontal == HorizontalAlign::Right) {
        x = box.XMax() - w;
    }
    float top = box.YMax();
    if (vertical == VerticalAlign::Middle) {
        // Centres the text's middle on the box's: a box from 0 to 100 with text 40 high puts the
        // top at 70 and the bottom at 30.
        top = box.y + (box.height + h) / 2;
    } else if (vertical == VerticalAlign::Bottom) {
        top = box.y + h;
    }
    // Corners run top left, top right, bottom right, bottom left; quadUv and DrawDigits rely on
    // this order.
    const Vector2 local[4] = {{x, top}, {x + w, top}, {x + w, top - h}, {x, top - h}};
    Vector2 screen[4];
    for (int i = 0; i < 4; ++i) {
        screen[i] = toScreen.Apply(local[i]);
    }
    // Text placed on whole output pixels stays crisp; only worth it when it is not rotated.
    Vector2 shift{0, 0};
    if (std::abs(toScreen.b) < 1e-6f && std::abs(toScreen.c) < 1e-6f) {
        const Vector2 snapped{std::round(screen[0].x * scale) / scale,
                              std::round(screen[0].y * scale) / scale};
        // All corners move by the top-left corner's shift, so the quad keeps its size. At scale 2,
        // x = 10.3 is pixel 20.6, which rounds to 21 and gives 10.5.
        shift = snapped - screen[0];
        for (Vector2& p : screen) {
            p = p + shift;
        }
    }
    if (digits.strip) {
        DrawDigits(digits, screen, color, outlineColor);
        return;
    }
    static constexpr Vector2 quadUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The outline is queued first so that the fill lands on top of it.
    if (entry->outline && outlineColor.a > 0) {
        Batch(entry->outline).AddTexturedPolygon(screen, quadUv, outlineColor);
    }
    Batch(entry->fill).AddTexturedPolygon(screen, quadUv, color);
}

// Needs `scaled` as DrawText left it, since the digits are read from scaled.text.
void Painter::DrawDigits(const TextCache::DigitRun& run, const Vector2 (&screen)[4], Color color,
                         Color outlineColor) {
    const DigitStrip& digits = *run.strip;
    // Each cell is the slice of the text's quad between its columns, so the cells meet on the
    // very edges the one quad of a rasterised text would have covered.
    const float atlasW = static_cast<float>(digits.AtlasWidth());
    const float bands = digits.HasOutline() ? 2.0f : 1.0f;
    auto along = [&](int px, int corner0, int corner1) {
        // Cell positions count from the line's start, and lineX places that within the quad: lineX
        // 10 and px 20 in a run 100 wide give t = 0.3.
        const float t = static_cast<float>(run.lineX + px) / static_cast<float>(run.width);
        return screen[corner0] + (screen[corner1] - screen[corner0]) * t;
    };
    auto draw = [&](int band, Color c) {
        // With an outline the atlas has two bands, fill at v 0 to 0.5 and outline at 0.5 to 1;
        // without one the fill spans 0 to 1.
        const float v0 = static_cast<float>(band) / bands;
        const float v1 = static_cast<float>(band + 1) / bands;
        MeshBuilder& mesh = Batch(digits.Texture());
        digits.ForEachCell(scaled.text, [&](const DigitStrip::Cell& cell) {
            const Vector2 quad[4] = {along(cell.x, 0, 1), along(cell.x + cell.width, 0, 1),
                                     along(cell.x + cell.width, 3, 2), along(cell.x, 3, 2)};
            const float u0 = static_cast<float>(cell.atlasX) / atlasW;
            const float u1 = static_cast<float>(cell.atlasX + cell.width) / atlasW;
            const Vector2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
            mesh.AddTexturedPolygon(quad, uv, c);
        });
    };
    // Both bands share one texture, so drawing the outline and then the fill needs no flush in
    // between.
    if (digits.HasOutline() && outlineColor.a > 0) {
        draw(1, outlineColor);
    }
    draw(0, color);
}

} // namespace engine
