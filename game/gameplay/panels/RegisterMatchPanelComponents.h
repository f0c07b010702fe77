#pragma once

namespace engine {
class PrefabRegistry;
}

namespace game {

/// Registers the match panels (PlayScreen, WinScreen, LoseScreen, PopupPause, PopupStart) and
/// the HeartRow widget with the prefab registry (the process-wide one unless given) under their
/// class names, and points the gameplay's seams at the match screen. Call once at start.
void RegisterMatchPanelComponents();
void RegisterMatchPanelComponents(engine::PrefabRegistry& registry);

} // namespace game
