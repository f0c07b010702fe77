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

private:
    World& world;
    int overlayId;
    std::vector<UiNode> nodes; // reused each frame
};

} // namespace engine
