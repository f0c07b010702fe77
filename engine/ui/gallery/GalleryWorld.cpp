/*
 * Fills the gallery's world layer with a backdrop, a few gradient shapes, a sine-wave line and a
 * stream of particles, all placed by fixed world coordinates. A helper creates the named object
 * and sets what the shapes have in common; the builder then adds the fields that suit each kind
 * through the returned reference. The particle system is set up directly and run forward once
 * configured.
 */
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/gallery/GalleryParts.h"

#include <cmath>

#include "engine/particles/ParticleSystem.h"

namespace engine::gallery {
namespace {

ShapeRenderer& AddShape(World& world, const char* name, Vector2 at, ShapeRenderer::Kind kind, Vector2 size,
                        Color color) {
    GameObject& go = world.CreateObject(name);
    go.GetTransform().SetPosition({at.x, at.y, 0});
    ShapeRenderer& shape = go.AddComponent<ShapeRenderer>();
    shape.kind = kind;
    shape.size = size;
    shape.color = color;
    return shape;
}

} // namespace

// World units: the camera shows x −4.05..4.05 and y −4.8..9.6; screen (x, y) px is world
// ((x − 270) / 66.7, 2.4 + (480 − y) / 66.7).
void BuildWorldShapes(World& world) {
    // Centred on y 2.4, a height of 14.5 spans −4.85 to 9.65 and a width of 8.2 spans ±4.1, so the
    // backdrop reaches just past the camera's edges.
    ShapeRenderer& sky = AddShape(world, "Backdrop", {0, 2.4f}, ShapeRenderer::Kind::Rectangle, {8.2f, 14.5f},
                                  Color::Hex(0x120f26));
    sky.gradient = {Gradient::Direction::Vertical, Color::Hex(0x2b2060)};
    sky.sortingOrder = -100;

    // Screen y 505 lies 25 px below the centre line, so the row sits at 2.4 − 0.375, about y 2.03.
    const float row = 2.4f + (480 - 505) / 66.7f;
    ShapeRenderer& ball =
        AddShape(world, "Ball", {-3.0f, row}, ShapeRenderer::Kind::Circle, {1.3f, 1.3f}, Coral);
    ball.gradient = {Gradient::Direction::Vertical, Amber};
    ball.outlineWidth = 0.05f;
    ball.outlineColor = Color::Hex(0x3a1f66);

    ShapeRenderer& card =
        AddShape(world, "Card", {-1.2f, row}, ShapeRenderer::Kind::RoundedRectangle, {1.7f, 1.2f}, Teal);
    card.cornerRadius = 0.25f;
    card.gradient = {Gradient::Direction::Horizontal, Violet};
    card.outlineWidth = 0.06f;
    card.outlineColor = Ink;

    ShapeRenderer& gem = AddShape(world, "Gem", {0.3f, row}, ShapeRenderer::Kind::Polygon, {1, 1}, Violet);
    gem.points = {{0, 0.7f}, {0.6f, 0.2f}, {0.35f, -0.6f}, {-0.35f, -0.6f}, {-0.6f, 0.2f}};
    gem.gradient = {Gradient::Direction::Vertical, Color::Hex(0xf1c0ff)};
    gem.outlineWidth = 0.05f;
    gem.outlineColor = Ink;

    ShapeRenderer& wave = AddShape(world, "Wave", {0, row - 1.0f}, ShapeRenderer::Kind::Line, {1, 1}, Teal);
    // Both ends count, so 25 points run from x −3.6 to 0.96; 0.8 radians a step makes about three
    // full waves.
    for (int i = 0; i <= 24; ++i) {
        const float x = -3.6f + 0.19f * static_cast<float>(i);
        wave.points.push_back({x, 0.12f * std::sin(static_cast<float>(i) * 0.8f)});
    }
    wave.lineWidth = 0.06f;
    wave.gradient = {Gradient::Direction::Horizontal, Coral};

    GameObject& sparks = world.CreateObject("Sparks");
    sparks.GetTransform().SetPosition({3.1f, 8.9f, 0});
    ParticleSystem& ps = sparks.AddComponent<ParticleSystem>();
    ps.emissionRate = 40;
    ps.coneAngle = 360;
    ps.startSpeed = {0.3f, 1.2f};
    ps.lifetime = {0.6f, 1.4f};
    ps.startSize = {0.12f, 0.3f};
    ps.endSizeFactor = 0.2f;
    ps.startColor = Amber;
    ps.endColor = Coral.WithAlpha(0);
    ps.gravity = {0, -0.6f};
    // Comes after the settings because the simulated particles depend on them; 1.5 also exceeds
    // the longest lifetime, 1.4.
    ps.Simulate(1.5f); // already sparkling on the first frame
}

} // namespace engine::gallery
