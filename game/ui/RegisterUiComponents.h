#pragma once

namespace engine {
class PrefabRegistry;
}

namespace game {

/// Registers the UI layer's components (panel base helpers, widgets, PopupWarning) with the
/// prefab registry (the process-wide one unless given) under their class names.
void RegisterUiComponents();
void RegisterUiComponents(engine::PrefabRegistry& registry);

} // namespace game
