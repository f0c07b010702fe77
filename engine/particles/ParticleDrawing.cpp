/*
 * Turns the live particles of each active system into coloured triangles in screen space.
 * Registering hands the scene renderer a collector, which lists the active systems with their
 * sorting keys and a draw callback. That callback rebuilds the geometry on each draw in two static
 * vectors shared by all systems, so two draws must not overlap in time. Reserving beforehand sizes
 * those vectors for the costliest shape.
 */
#include "engine/particles/ParticleDrawing.h"
#include "engine/render/ActiveComponents.h"

#include "engine/object/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SortingGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// Scratch kept so drawing does not allocate once warmed up.
std::vector<RenderVertex>& ScratchVertices() {
    static std::vector<RenderVertex> v;
    return v;
}
std::vector<std::uint32_t>& ScratchIndices() {
    static std::vector<std::uint32_t> i;
    return i;
}

// The most vertices and indices one particle takes (a soft circle: its centre and 12 around).
constexpr std::size_t VerticesPerParticle = 13;
constexpr std::size_t IndicesPerParticle = 36;

void AddSoftCircle(Vector2 c, float r, Color color, std::vector<RenderVertex>& v,
                   std::vector<std::uint32_t>& idx) {
    constexpr int Segments = 12;
    static_assert(Segments + 1 == VerticesPerParticle && Segments * 3 == IndicesPerParticle);
    // Indices count from the start of the shared batch, so each shape offsets its own by the
    // vertices already there.
    const auto base = static_cast<std::uint32_t>(v.size());
    v.push_back({c, color, {}});
    for (int i = 0; i < Segments; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / Segments;
        // The rim has zero alpha, so blending from the opaque centre gives the soft edge.
        v.push_back({{c.x + std::cos(a) * r, c.y + std::sin(a) * r}, color.WithAlpha(0), {}});
        // The modulo closes the fan: the last segment, i = 11, joins rim vertex 11 back to rim
        // vertex 0.
        idx.insert(idx.end(), {base, base + 1 + static_cast<std::uint32_t>(i),
                               base + 1 + static_cast<std::uint32_t>((i + 1) % Segments)});
    }
}

void AddQuad(const Vector2 (&q)[4], Color color, std::vector<RenderVertex>& v,
             std::vector<std::uint32_t>& idx) {
    const auto base = static_cast<std::uint32_t>(v.size());
    for (const Vector2& p : q) {
        v.push_back({p, color, {}});
    }
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void DrawParticles(const void* target, Painter& painter, const Camera2D& camera) {
    // The cast holds only because CollectParticles pairs this function with a ParticleSystem
    // pointer.
    const auto& system = *static_cast<const ParticleSystem*>(target);
    const Affine2 toScreen = LocalToWorld(system.GetTransform()).Then(camera.WorldToScreenMap());
    const float k = toScreen.ScaleFactor();
    auto& v = ScratchVertices();
    auto& idx = ScratchIndices();
    v.clear();
    idx.clear();
    for (const Particle& p : system.GetParticles()) {
        const Vector2 c = toScreen.Apply(p.position);
        const float half = p.size * k / 2;
        switch (system.shape) {
        case ParticleShape::SoftCircle:
            AddSoftCircle(c, half * 1.4f, p.color, v, idx);
            break;
        case ParticleShape::Square: {
            const Vector2 ax = Rotate({half, 0}, -p.rotation);
            const Vector2 ay{-ax.y, ax.x};
            const Vector2 q[4] = {c - ax - ay, c + ax - ay, c + ax + ay, c - ax + ay};
            AddQuad(q, p.color, v, idx);
            break;
        }
        case ParticleShape::Streak: {
            // Subtracting two mapped points cancels the translation, leaving the velocity as a
            // screen direction.
            const Vector2 vel = toScreen.Apply(p.position + p.velocity) - toScreen.Apply(p.position);
            const float len = vel.Length();
            // A particle almost at rest has no usable direction, so it lies along x instead of
            // dividing by nearly zero.
            const Vector2 dir = len > 1e-4f ? vel / len : Vector2{1, 0};
            // With half = 6 the streak is 36 long and 4 wide; the minimums keep tiny ones at least
            // 2 by 1.
            const Vector2 ax = dir * std::max(half * 3, 1.0f);
            const Vector2 ay = Vector2{-dir.y, dir.x} * std::max(half / 3, 0.5f);
            const Vector2 q[4] = {c - ax - ay, c + ax - ay, c + ax + ay, c - ax + ay};
            AddQuad(q, p.color, v, idx);
            break;
        }
        }
    }
    painter.Batch(0).AddTriangles(v, idx);
}

void CollectParticles(World& world, std::vector<SceneRenderer::WorldItem>& out) {
    ForEachActiveComponent<ParticleSystem>(world, [&out](ParticleSystem& p) {
        const auto* group = p.GetGameObject().GetComponent<SortingGroup>();
        out.push_back({group ? group->sortingLayer : 0, group ? group->sortingOrder : 0,
                       p.GetTransform().Position().z, &p, &DrawParticles});
    });
}

} // namespace

void RegisterParticleDrawing() {
    SceneRenderer::AddDrawableKind(SceneRenderer::ParticleRank, &CollectParticles);
}

void ReserveParticleDrawing(int maxParticles) {
    // A negative count would become huge as size_t, so it is clamped first. 256 particles reserve
    // 3328 vertices and 9216 indices.
    const auto n = static_cast<std::size_t>(std::max(maxParticles, 0));
    ScratchVertices().reserve(n * VerticesPerParticle);
    ScratchIndices().reserve(n * IndicesPerParticle);
}

} // namespace engine
