#include "engine/skeleton/SkeletonDrawing.h"
#include "engine/render/ActiveComponents.h"

#include "engine/object/GameObject.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/skeleton/AttachmentSprites.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonComponent.h"
#include "engine/skeleton/SkeletonGraphic.h"

#include <cmath>
#include <vector>

namespace engine {
namespace {

SceneRenderer::WorldItem ItemFor(const Component& c, const void* target,
                                 void (*draw)(const void*, Painter&, const Camera2D&)) {
    const auto* group = c.GetGameObject().GetComponent<SortingGroup>();
    return {group ? group->sortingLayer : 0, group ? group->sortingOrder : 0, c.GetTransform().Position().z,
            target, draw};
}

// Scratch kept so drawing does not allocate once warmed up.
std::vector<RenderVertex>& ScratchVertices() {
    static std::vector<RenderVertex> v;
    return v;
}

void DrawSkeletonInWorld(const void* target, Painter& painter, const Camera2D& camera) {
    const auto& skeleton = *static_cast<const SkeletonComponent*>(target);
    DrawSkeletonMesh(skeleton, painter, LocalToWorld(skeleton.GetTransform()).Then(camera.WorldToScreenMap()),
                     1);
}

void CollectSkeletons(World& world, std::vector<SceneRenderer::WorldItem>& out) {
    AttachmentSpriteCache::Shared().NextFrame(); // collectors run once a frame
    ForEachActiveComponent<SkeletonAnimation>(world, [&out](SkeletonAnimation& s) {
        out.push_back(ItemFor(s, static_cast<const SkeletonComponent*>(&s), &DrawSkeletonInWorld));
    });
}

} // namespace

namespace {
SkeletonDrawMode drawMode = SkeletonDrawMode::Sprites;

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

/// One attachment's own triangles, posed as the mesh builder poses them.
void AddAttachmentTriangles(const Attachment& attachment, const BoneWorld& w, const Affine2& toScreen,
                            float feather, Color tint, Painter& painter) {
    const float det = w.a * w.d - w.b * w.c;
    const float sign = det < 0 ? -1.0f : 1.0f;
    const float na = w.d * sign, nb = -w.c * sign, nc = -w.b * sign, nd = w.a * sign;
    auto& v = ScratchVertices();
    v.resize(attachment.vertices.size());
    RenderVertex* out = v.data();
    for (const ShapeVertex& s : attachment.vertices) {
        Vector2 p = w.Apply(s.position);
        if (s.extrude.x != 0 || s.extrude.y != 0) {
            const Vector2 n{na * s.extrude.x + nb * s.extrude.y, nc * s.extrude.x + nd * s.extrude.y};
            const float nlen = n.Length();
            if (nlen > 1e-12f) {
                p = p + n * (s.extrude.Length() * feather / nlen);
            }
        }
        *out++ = {toScreen.Apply(p), Multiply(s.color, tint), {}};
    }
    painter.Batch(0).AddTriangles(v, attachment.indices);
}
} // namespace

void SetSkeletonDrawMode(SkeletonDrawMode mode) {
    drawMode = mode;
}

SkeletonDrawMode GetSkeletonDrawMode() {
    return drawMode;
}

bool DrawSkeletonMesh(const Component& component, Painter& painter, const Affine2& toScreen, float alpha) {
    const auto* view = dynamic_cast<const SkeletonComponent*>(&component);
    if (!view) {
        return false;
    }
    const Skeleton& skeleton = view->GetSkeleton();
    const SkeletonData* data = skeleton.Data();
    if (!data) {
        return true;
    }
    // Every attachment is a rigid shape on its bone: drawn from a sprite made once for the size
    // it shows at, as two triangles moved with the bone. The feather is the same width on screen
    // as the triangles' fringe would be.
    const float pixels = std::max(painter.PixelScale(), 0.01f);
    AttachmentSpriteCache& sprites = AttachmentSpriteCache::Shared();
    const Pose& pose = skeleton.GetPose();
    const std::vector<BoneWorld>& worlds = skeleton.BoneWorlds();
    for (std::size_t s = 0; s < data->slots.size(); ++s) {
        const Attachment* attachment = skeleton.SlotAttachment(int(s));
        Color tint = Multiply(skeleton.color, pose.slotColors[s]);
        tint.a *= alpha;
        if (!attachment || tint.a <= 0 || attachment->indices.empty()) {
            continue;
        }
        const BoneWorld& w = worlds[std::size_t(data->slots[s].bone)];
        const Affine2 bone{w.a, w.c, w.b, w.d, w.worldX, w.worldY};
        const Affine2 m = bone.Then(toScreen);
        const AttachmentSprite* sprite = nullptr;
        if (drawMode == SkeletonDrawMode::Sprites) {
            // The fringe is `feather` skeleton units, so it comes from the sprite's own texels per
            // unit over the bone's scale: a view that grows or shrinks keeps using its sprites.
            const float boneScale = std::sqrt(std::abs(w.a * w.d - w.b * w.c));
            const float unitsX = std::hypot(m.a, m.b) * pixels;
            const float unitsY = std::hypot(m.c, m.d) * pixels;
            const int index = int(attachment - data->attachments.data());
            AttachmentSpriteSize size;
            if (AttachmentSpriteSize::For(unitsX, unitsY, view->feather, boneScale, size)) {
                sprite = sprites.Find(data, index, size);
                // A size a step away that is made already serves (shrunk or grown by at most one
                // step) rather than a new sprite for a view that scales a little: one that
                // breathes or bounces on the beat settles on the sprites it has.
                constexpr float step = 1.189207f; // 2^(1/4)
                for (const float kx : {1.0f, step, 1 / step}) {
                    for (const float ky : {1.0f, step, 1 / step}) {
                        AttachmentSpriteSize near;
                        if (!sprite && (kx != 1 || ky != 1) &&
                            AttachmentSpriteSize::For(unitsX * kx, unitsY * ky, view->feather, boneScale,
                                                      near)) {
                            sprite = sprites.Find(data, index, near);
                        }
                    }
                }
                if (!sprite) {
                    sprite = sprites.Get(skeleton.SharedData(), int(s), index, skeleton.GetSkin(), size);
                    // Sprites made just now go to the device at once, those of the slot's other
                    // attachments too, so a later swap draws without uploading anything.
                    for (const AttachmentSprite* made : sprites.TakeMade()) {
                        painter.Texture(made->bitmap);
                    }
                }
            }
        }
        if (!sprite) {
            AddAttachmentTriangles(*attachment, w, toScreen, view->feather, tint, painter);
            continue;
        }
        const RenderVertex quad[4] = {
            {m.Apply({sprite->left, sprite->top}), tint, {0, 0}},
            {m.Apply({sprite->right, sprite->top}), tint, {1, 0}},
            {m.Apply({sprite->right, sprite->bottom}), tint, {1, 1}},
            {m.Apply({sprite->left, sprite->bottom}), tint, {0, 1}},
        };
        static constexpr std::uint32_t corners[6] = {0, 1, 2, 0, 2, 3};
        painter.Batch(painter.Texture(sprite->bitmap)).AddTriangles(quad, corners);
    }
    return true;
}

void RegisterSkeletonDrawing() {
    // After the renderer's own kinds, before particles: ties in depth draw as they always have.
    SceneRenderer::AddDrawableKind(SceneRenderer::SkeletonRank, &CollectSkeletons);
}

void SkeletonGraphic::DrawInCanvas(Painter& painter, const Affine2& toScreen, float alpha) const {
    DrawSkeletonMesh(*this, painter, toScreen, alpha);
}

} // namespace engine
