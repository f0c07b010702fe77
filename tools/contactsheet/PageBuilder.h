#pragma once

#include "engine/render/Rect.h"
#include "tools/contactsheet/SheetPlan.h"

#include "engine/base/Math.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Transform;
class World;
} // namespace engine

namespace contactsheet {

class SkeletonCache;

/// A page built into the world.
struct BuiltPage {
    engine::GameObject* root = nullptr;
    /// Where each cell's art should show, in screen pixels (y down from the top left), in cell
    /// order: the art area clear of panel edges, caption and frame; empty for a cell without art.
    std::vector<engine::Rect> probeAreas;
    /// The cells' captions, in the same order.
    std::vector<std::string> captions;
};

/// The colour of an empty cell.
inline constexpr engine::Color PanelColor = engine::Color::Hex(0x2a2550);

/// Builds `page` under `canvas` (a root UI canvas) as UI objects: cell panels, then the posed
/// skeletons (SkeletonGraphic, frozen at their pose), then the captions and the title, so art that
/// spills out of its cell shows over its neighbours' panels but never hides a caption.
/// `footer` goes at the right of the title bar. Layers that cannot be shown (a file that does not
/// load, an unknown skin or animation) add a line to `problems` and mark the caption.
BuiltPage BuildPage(engine::World& world, engine::Transform* canvas, const SheetPage& page,
                    const std::string& footer, SkeletonCache& cache, std::vector<std::string>& problems);

} // namespace contactsheet
