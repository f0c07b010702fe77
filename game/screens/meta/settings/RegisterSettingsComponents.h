#pragma once

namespace engine {
class PrefabRegistry;
}

namespace game {

/// Registers the settings and rating popups with the prefab registry (the process-wide one unless
/// given) and lets the win screen open the rating popup (MenuRoutes::showRate).
void RegisterSettingsComponents();
void RegisterSettingsComponents(engine::PrefabRegistry& registry);

} // namespace game
