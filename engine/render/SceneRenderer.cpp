/*
 * Gathers what a world has to show into one list, sorts it back to front, draws it through a
 * Painter and then runs the overlays on top. The drawable kinds are shared by all renderers, while
 * collectors and overlays belong to one. Attach builds the caches and painter that Render needs,
 * and the constructor's phase hook calls Render while a device is attached and drawing in the
 * phase is on.
 */
#include "engine/render/SceneRenderer.h"
#include "engine/render/ActiveComponents.h"

#include "engine/render/Renderer2D.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/TrailDrawing.h"

#include <algorithm>

namespace engine {
namespace {

// The cast is valid because CollectRenderers stores the address as a Renderer2D pointer; a target
// of another type needs its own draw function.
void DrawRenderer2D(const void* target, Painter& painter, const Camera2D& camera) {
    static_cast<const Renderer2D*>(target)->Draw(painter, camera);
}

void CollectRenderers(World& world, std::vector<SceneRenderer::WorldItem>& out) {
    ForEachActiveComponent<Renderer2D>(world, [&out](Renderer2D& r) {
        out.push_back({r.sortingLayer, r.sortingOrder, r.GetTransform().Position().z, &r, &DrawRenderer2D});
    });
}

struct DrawableKind {
    int rank;
    SceneRenderer::CollectFn collect;
};

// The kinds every renderer collects, by rank; the renderer's own come first. Registered from the
// main thread, like everything that touches a world.
std::vector<DrawableKind>& DrawableKinds() {
    static std::vector<DrawableKind> kinds{{0, &CollectRenderers}, {1, &CollectTrails}};
    return kinds;
}

} // namespace

void SceneRenderer::AddDrawableKind(int rank, CollectFn collect) {
    auto& kinds = DrawableKinds();
    if (std::any_of(kinds.begin(), kinds.end(),
                    [collect](const DrawableKind& k) { return k.collect == collect; })) {
        return;
    }
    // A new kind goes after those of equal rank: with 0, 1 and 20 present, 10 lands before 20.
    const auto at = std::upper_bound(kinds.begin(), kinds.end(), rank,
                                     [](int r, const DrawableKind& k) { return r < k.rank; });
    kinds.insert(at, {rank, collect});
}

SceneRenderer::SceneRenderer(World& world_) : world(world_) {
    // Room for more world items than a match draws at once (40 bytes each): a frame with more of
    // them than any before allocates nothing.
    items.reserve(512);
    hookId = world.AddPhaseHook(FramePhase::Render, [this] {
        if (device && drawInPhase) {
            Render();
        }
    });
}

SceneRenderer::~SceneRenderer() {
    // The hook captures this, so it is removed before the members it reads are torn down.
    world.RemovePhaseHook(hookId);
    Attach(nullptr, nullptr);
}

// The painter refers to the device and both caches, so it is released first and built last.
void SceneRenderer::Attach(RenderDevice* newDevice, FontRasterizer* newFonts) {
    // Textures belong to the device they were made on: drop them before switching.
    painter.reset();
    texts.reset();
    textures.reset();
    device = newDevice;
    fonts = newDevice ? newFonts : nullptr;
    if (device) {
        textures = std::make_unique<TextureCache>(*device);
        if (fonts) {
            texts = std::make_unique<TextCache>(*device, *fonts);
        }
        painter = std::make_unique<Painter>(*device, *textures, texts.get());
    }
}

void SceneRenderer::Render() {
    if (!device) {
        return;
    }
    const Camera2D& camera = world.Service<Camera2D>();
    device->SetClipRect(std::nullopt);
    painter->SetClip(std::nullopt);
    device->Clear(camera.background);

    items.clear();
    for (const DrawableKind& kind : DrawableKinds()) {
        kind.collect(world, items);
    }
    // These run after the shared kinds, so on a full tie their items are drawn later. The list is
    // walked in place: a collector must not add or remove collectors.
    for (const CollectorEntry& c : collectors) {
        c.fn(world, items);
    }
    // Ties keep the order collected; std::stable_sort would take a fresh buffer every frame.
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i].sequence = static_cast<std::uint32_t>(i);
    }
    // Within one layer and order, z 5 is drawn before z 2, so the nearer item covers the farther.
    // The unique sequence makes the result of an unstable sort fully determined.
    std::sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
        if (a.sortingLayer != b.sortingLayer) {
            return a.sortingLayer < b.sortingLayer;
        }
        if (a.sortingOrder != b.sortingOrder) {
            return a.sortingOrder < b.sortingOrder;
        }
        if (a.z != b.z) {
            return a.z > b.z;
        }
        return a.sequence < b.sequence;
    });
    for (const WorldItem& item : items) {
        item.draw(item.target, *painter, camera);
    }
    for (const OverlayEntry& o : overlays) {
        o.fn(*painter);
    }
    // Collected triangles name textures by id, so they are sent before the caches get their
    // end-of-frame calls.
    painter->Flush();
    painter->SetClip(std::nullopt);
    textures->Sweep();
    if (texts) {
        texts->EndFrame();
    }
    ++frames;
}

// Collectors and overlays take ids from one counter, so an id is never valid in both lists.
int SceneRenderer::AddCollector(Collector collector) {
    collectors.push_back({nextId, std::move(collector)});
    return nextId++;
}

void SceneRenderer::RemoveCollector(int id) {
    std::erase_if(collectors, [id](const CollectorEntry& c) { return c.id == id; });
}

int SceneRenderer::AddOverlay(int order, Overlay overlay) {
    const auto at = std::upper_bound(overlays.begin(), overlays.end(), order,
                                     [](int o, const OverlayEntry& e) { return o < e.order; });
    overlays.insert(at, {nextId, order, std::move(overlay)});
    return nextId++;
}

void SceneRenderer::RemoveOverlay(int id) {
    std::erase_if(overlays, [id](const OverlayEntry& o) { return o.id == id; });
}

} // namespace engine
