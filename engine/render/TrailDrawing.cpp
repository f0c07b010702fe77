/*
 * Feeds trails into the scene's world items. CollectTrails adds one item per active trail, holding
 * a raw pointer to the component and DrawTrail as its callback. DrawTrail later turns the trail's
 * points into a ribbon in screen space, so the component must stay alive until its item has been
 * drawn.
 */
#include "engine/render/TrailDrawing.h"
#include "engine/render/ActiveComponents.h"

#include "engine/object/GameObject.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/TrailRenderer.h"

namespace engine {
namespace {

void DrawTrail(const void* target, Painter& painter, const Camera2D& camera) {
    const auto& trail = *static_cast<const TrailRenderer*>(target);
    const auto& points = trail.Points();
    // A ribbon needs two points, and a positive time keeps the age division below valid.
    if (points.size() < 2 || trail.time <= 0) {
        return;
    }
    const double now = trail.GetWorld().GetTime().GameTime();
    const Affine2 toScreen = camera.WorldToScreenMap();
    const float k = toScreen.ScaleFactor();
    // Scratch kept between frames: a trail is drawn every frame and should not allocate.
    thread_local std::vector<Vector2> centre;
    thread_local std::vector<float> widths;
    thread_local std::vector<Color> colors;
    // The buffers still hold the last trail drawn on this thread.
    centre.clear();
    widths.clear();
    colors.clear();
    for (const TrailRenderer::Point& p : points) {
        // Age runs from 0 at birth to 1 at the end of life: with time 0.3, a point born 0.15 s ago
        // has age 0.5 and gets the width and colour halfway between start and end.
        const float age = Clamp01(static_cast<float>((now - p.born) / trail.time));
        centre.push_back(toScreen.Apply(p.position));
        widths.push_back(Lerp(trail.startWidth, trail.endWidth, age) * k);
        colors.push_back(Lerp(trail.startColor, trail.endColor, age));
    }
    painter.Batch(0).AddRibbon(centre, widths, colors, 1.0f / painter.PixelScale());
}

} // namespace

void CollectTrails(World& world, std::vector<SceneRenderer::WorldItem>& out) {
    ForEachActiveComponent<TrailRenderer>(world, [&out](TrailRenderer& t) {
        const auto* group = t.GetGameObject().GetComponent<SortingGroup>();
        out.push_back({group ? group->sortingLayer : 0, group ? group->sortingOrder : 0,
                       t.GetTransform().Position().z, &t, &DrawTrail});
    });
}

} // namespace engine
