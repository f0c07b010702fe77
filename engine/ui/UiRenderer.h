#pragma once

#include "engine/object/World.h"
#include "engine/render/Painter.h"
#include "engine/ui/UiTree.h"

#include <vector>

namespace engine {

/// Draws every UI canvas over the world, through the world's SceneRenderer. Made by the first
/// Canvas that wakes.
class UiRenderer final : public WorldService {
public:
    /// Canvases draw after world overlays of lower order (default place 100).
    static constexpr int OverlayOrder = 100;

    explicit UiRenderer(World& world);
    ~UiRenderer() override;

    /// Draws the canvases now through `painter`.
    void Draw(Painter& painter);
    /// While `root` is not shown (inactive in its hierarchy), every frame makes its texts ready
    /// (Text::Prepare: rasterised, and kept from being freed as unused): a panel made ahead then
    /// shows without rasterising anything. For as long as `root` lives.
    void KeepReady(const GameObject& root);

private:
    void Prepare(const Transform& t, Painter& painter);

    World& world;
    int overlayId;
    std::vector<UiNode> nodes; // reused each frame
    std::vector<Handle<GameObject>> kept;
};

} // namespace engine
