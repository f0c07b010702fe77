#include "engine/skeleton/SkeletonDrawing.h"
#include "engine/render/ActiveComponents.h"

#include "engine/object/GameObject.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/skeleton/AttachmentSprites.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonComponent.h"
#include "engine/skeleton/SkeletonGraphic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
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

namespace {

/// The size a sprite of an attachment on a bone posed `w` is made at, mapped by `toScreen`. The
/// fringe is `feather` skeleton units, so it comes from the sprite's own texels per unit over the
/// bone's scale: a view that grows or shrinks keeps using its sprites.
struct SpriteFit {
    float unitsX = 0, unitsY = 0, boneScale = 0;
    AttachmentSpriteSize size;
};

bool FitFor(const BoneWorld& w, const Affine2& toScreen, float pixels, float feather, SpriteFit& out) {
    const Affine2 bone{w.a, w.c, w.b, w.d, w.worldX, w.worldY};
    const Affine2 m = bone.Then(toScreen);
    out.boneScale = std::sqrt(std::abs(w.a * w.d - w.b * w.c));
    out.unitsX = std::hypot(m.a, m.b) * pixels;
    out.unitsY = std::hypot(m.c, m.d) * pixels;
    return AttachmentSpriteSize::For(out.unitsX, out.unitsY, feather, out.boneScale, out.size);
}

/// The first size of `fit` or a step away from it (shrunk or grown by at most one step) that
/// `has` holds, tried in that order: rather than a new sprite for a view that scales a little, one
/// that breathes or bounces on the beat settles on the sprites it has.
template <class Has> bool NearSize(const SpriteFit& fit, float feather, Has&& has) {
    if (has(fit.size)) {
        return true;
    }
    constexpr float step = 1.189207f; // 2^(1/4)
    for (const float kx : {1.0f, step, 1 / step}) {
        for (const float ky : {1.0f, step, 1 / step}) {
            AttachmentSpriteSize near;
            if ((kx != 1 || ky != 1) &&
                AttachmentSpriteSize::For(fit.unitsX * kx, fit.unitsY * ky, feather, fit.boneScale, near) &&
                has(near)) {
                return true;
            }
        }
    }
    return false;
}

const AttachmentSprite* FindNear(const AttachmentSpriteCache& sprites, const SkeletonData* data, int index,
                                 const SpriteFit& fit, float feather) {
    const AttachmentSprite* sprite = nullptr;
    NearSize(fit, feather, [&](const AttachmentSpriteSize& size) {
        sprite = sprites.Find(data, index, size);
        return sprite != nullptr;
    });
    return sprite;
}

/// Planned sprites made in a frame: about 0.8 ms each for a character's parts at the size a match
/// shows them, so a view's hundred take a dozen frames of its set-up.
constexpr int PlannedPerFrame = 8;

/// Views whose every pose has had its sprites made, by data, skin and the linear part of the
/// mapping to the screen (in 1/16 of a pixel per unit), so it is done once per way a view is shown.
struct PosesMade {
    std::weak_ptr<const SkeletonData> data;
    const Skin* skin = nullptr;
    long mapping[4] = {0, 0, 0, 0};
};
/// The list for `sprites`, emptied when the cache was cleared since.
std::vector<PosesMade>& PosesMadeList(const AttachmentSpriteCache& sprites) {
    static std::vector<PosesMade> list;
    static std::uint64_t clears = 0;
    if (clears != sprites.Clears()) {
        clears = sprites.Clears();
        list.clear();
    }
    return list;
}

/// Plans the sprites of every pose `shown` can reach through one of its data's animations
/// (sampled at each key and 30 times a second, and the setup pose) at the sizes `toScreen` draws
/// them, each attachment its skin can show on each slot: poses a match reaches only later (a
/// jump, a slot shown only when singing) then draw from sprites made while it is set up (a few a
/// frame, see PlannedPerFrame), and nothing is rasterised mid-match. A size that a sprite a step
/// away serves is not planned.
void MakeSpritesOfEveryPose(const Skeleton& shown, const Affine2& toScreen, float pixels, float feather,
                            AttachmentSpriteCache& sprites) {
    const std::shared_ptr<const SkeletonData>& data = shown.SharedData();
    const Skin* skin = shown.GetSkin();
    const Affine2 root = Affine2{shown.scaleX, 0, 0, shown.scaleY, 0, 0}.Then(toScreen);
    PosesMade key{data,
                  skin,
                  {std::lround(root.a * pixels * 16), std::lround(root.b * pixels * 16),
                   std::lround(root.c * pixels * 16), std::lround(root.d * pixels * 16)}};
    std::vector<PosesMade>& done = PosesMadeList(sprites);
    std::erase_if(done, [](const PosesMade& p) { return p.data.expired(); });
    for (const PosesMade& p : done) {
        if (p.data.lock() == data && p.skin == skin && std::equal(p.mapping, p.mapping + 4, key.mapping)) {
            return;
        }
    }
    done.push_back(key);

    // The attachments each slot can show: the skin's, then the default skin's.
    std::vector<std::vector<int>> shows(data->slots.size());
    for (const Skin* s : {skin, data->skins.empty() ? nullptr : &data->DefaultSkin()}) {
        if (!s) {
            continue;
        }
        for (const auto& [packed, index] : s->entries) {
            const std::size_t slot = std::size_t(packed >> 32);
            if (slot < shows.size() && index >= 0 && std::size_t(index) < data->attachments.size() &&
                std::find(shows[slot].begin(), shows[slot].end(), index) == shows[slot].end()) {
                shows[slot].push_back(index);
            }
        }
    }
    Skeleton posed(data);
    if (skin) {
        posed.SetSkin(skin->name);
    }
    posed.scaleX = shown.scaleX;
    posed.scaleY = shown.scaleY;
    std::vector<AttachmentSpriteSize> last(data->slots.size(), AttachmentSpriteSize{-1000, -1000, -1});
    auto makeForPose = [&] {
        posed.UpdateWorldTransform();
        const std::vector<BoneWorld>& worlds = posed.BoneWorlds();
        for (std::size_t s = 0; s < data->slots.size(); ++s) {
            SpriteFit fit;
            if (!FitFor(worlds[std::size_t(data->slots[s].bone)], toScreen, pixels, feather, fit) ||
                fit.size == last[s]) {
                continue;
            }
            last[s] = fit.size;
            for (const int index : shows[s]) {
                if (!data->attachments[std::size_t(index)].indices.empty() &&
                    !NearSize(fit, feather, [&](const AttachmentSpriteSize& size) {
                        return sprites.MadeOrPlanned(data.get(), index, size);
                    })) {
                    sprites.Plan(data, index, fit.size);
                }
            }
        }
    };
    posed.SetToSetupPose();
    makeForPose();
    std::vector<float> times;
    for (const Animation& animation : data->animations) {
        times.clear();
        for (float t = 0; t < animation.duration; t += 1.0f / 30) {
            times.push_back(t);
        }
        times.push_back(animation.duration);
        for (const BoneTimeline& timeline : animation.boneTimelines) {
            for (const Keyframe& k : timeline.keys) {
                times.push_back(k.time);
            }
        }
        std::sort(times.begin(), times.end());
        times.erase(std::unique(times.begin(), times.end()), times.end());
        for (const float t : times) {
            posed.SetToSetupPose();
            animation.Apply(*data, t, posed.GetPose());
            makeForPose();
        }
    }
}

} // namespace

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
    if (drawMode == SkeletonDrawMode::Sprites && sprites.PlannedLeft() > 0) {
        sprites.MakePlanned(PlannedPerFrame);
        for (const AttachmentSprite* made : sprites.TakeMade()) {
            painter.Texture(made->bitmap);
        }
    }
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
        SpriteFit fit;
        if (drawMode == SkeletonDrawMode::Sprites && FitFor(w, toScreen, pixels, view->feather, fit)) {
            const int index = int(attachment - data->attachments.data());
            sprite = FindNear(sprites, data, index, fit, view->feather);
            if (!sprite) {
                sprite = sprites.Get(skeleton.SharedData(), int(s), index, skeleton.GetSkin(), fit.size);
                // Sprites made just now go to the device at once, those of the slot's other
                // attachments too, so a later swap draws without uploading anything.
                bool madeAny = false;
                for (const AttachmentSprite* made : sprites.TakeMade()) {
                    painter.Texture(made->bitmap);
                    madeAny = true;
                }
                if (madeAny) {
                    // The view has held still long enough to have sprites made for it: so
                    // has every pose its animations reach, at this size.
                    MakeSpritesOfEveryPose(skeleton, toScreen, pixels, view->feather, sprites);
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
