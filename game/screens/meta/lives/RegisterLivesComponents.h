#pragma once

namespace engine {
class PrefabRegistry;
}

namespace game {

/// Registers the lives popup with the prefab registry (the process-wide one unless given) and
/// lets the lucky wheel bring it back (MetaRoutes::showBuyLife).
void RegisterLivesComponents();
void RegisterLivesComponents(engine::PrefabRegistry& registry);

} // namespace game
