#pragma once

#include "engine/render/SceneRenderer.h"

namespace engine {

/// Adds every active TrailRenderer to the world items (sorted by a SortingGroup on its object).
void CollectTrails(World& world, std::vector<SceneRenderer::WorldItem>& out);

} // namespace engine
