#pragma once

namespace engine {
class PrefabRegistry;
}

namespace game {

/// Registers the menu panels (MainScreen, PlayModeScreen, FreePlayScreen) and the free-play list
/// item (FreePlayItem) with the prefab registry (the process-wide one unless given), and points
/// the GUI manager's and the match panels' routes to the menus at their Show operations.
/// Call once at start, before the panel templates load.
void RegisterMenuComponents();
void RegisterMenuComponents(engine::PrefabRegistry& registry);

} // namespace game
