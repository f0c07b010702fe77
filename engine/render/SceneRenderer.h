#pragma once

#include "engine/object/World.h"
#include "engine/render/Camera2D.h"
#include "engine/render/FontRasterizer.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderDevice.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

/// Draws a world's frame: the world drawables through the camera, sorted, then the overlays
/// (UI canvases) in their order. It draws in the Render phase once a device is attached.
class SceneRenderer final : public WorldService {
public:
    /// One thing to draw in the world, found by a collector. `draw` gets `target` back.
    struct WorldItem {
        int sortingLayer = 0;
        int sortingOrder = 0;
        float z = 0;
        const void* target = nullptr;
        void (*draw)(const void* target, Painter& painter, const Camera2D& camera) = nullptr;
        /// Position in the collected list, set by the renderer (ties are drawn in that order).
        std::uint32_t sequence = 0;
    };
    /// Adds the world items of one kind of component (trails, skeletons, particles) to `out`.
    using Collector = std::function<void(World& world, std::vector<WorldItem>& out)>;
    /// Draws over the world in design pixels (a UI canvas layer).
    using Overlay = std::function<void(Painter& painter)>;

    explicit SceneRenderer(World& world);
    ~SceneRenderer() override;

    /// Draws through `device` from now on; null stops drawing. `fonts` may be null (no text).
    void Attach(RenderDevice* device, FontRasterizer* fonts);
    bool IsAttached() const { return device != nullptr; }

    /// Draws one frame now (the Render phase calls this by itself).
    void Render();
    /// Whether the Render phase draws (default yes). Headless runs turn it off on the frames
    /// nobody looks at; Render() still draws when called.
    void SetDrawingInRenderPhase(bool on) { drawInPhase = on; }
    /// Whether this frame's Render phase draws (a headless run draws only the frames looked at).
    bool DrawsInRenderPhase() const { return device != nullptr && drawInPhase; }

    /// Registers a collector of this renderer, run after the drawable kinds; the id removes it.
    int AddCollector(Collector collector);

    /// A kind of world drawable that every renderer collects (after its own sprites, shapes and
    /// trails), registered by the module that owns the component, so the renderer need not know
    /// it: skeletons and particles register theirs. Kinds run in the order of `rank`, lowest
    /// first, which is the order of ties in depth; adding a function again does nothing.
    using CollectFn = void (*)(World& world, std::vector<WorldItem>& out);
    static void AddDrawableKind(int rank, CollectFn collect);
    static constexpr int SkeletonRank = 10;
    static constexpr int ParticleRank = 20;
    void RemoveCollector(int id);
    /// Registers an overlay drawn after the world; lower `order` first.
    int AddOverlay(int order, Overlay overlay);
    void RemoveOverlay(int id);

    /// The fonts text is drawn with (null when none are attached).
    FontRasterizer* Fonts() const { return fonts; }
    /// The painter of the attached device (null when none).
    Painter* GetPainter() { return painter.get(); }
    /// Frames drawn so far.
    std::int64_t FramesDrawn() const { return frames; }

private:
    World& world;
    int hookId;
    RenderDevice* device = nullptr;
    FontRasterizer* fonts = nullptr;
    std::unique_ptr<TextureCache> textures;
    std::unique_ptr<TextCache> texts;
    std::unique_ptr<Painter> painter;

    struct CollectorEntry {
        int id;
        Collector fn;
    };
    struct OverlayEntry {
        int id;
        int order;
        Overlay fn;
    };
    std::vector<CollectorEntry> collectors;
    std::vector<OverlayEntry> overlays;
    std::vector<WorldItem> items; // reused each frame
    int nextId = 1;
    std::int64_t frames = 0;
    bool drawInPhase = true;
};

} // namespace engine
