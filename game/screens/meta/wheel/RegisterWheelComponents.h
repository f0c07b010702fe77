#pragma once

namespace engine {
class PrefabRegistry;
}

namespace game {

/// Registers the lucky wheel and the reward popup with the prefab registry (the process-wide one
/// unless given) under their class names.
void RegisterWheelComponents();
void RegisterWheelComponents(engine::PrefabRegistry& registry);

} // namespace game
