#pragma once

#include "game/content/ContentCatalogue.h"

#include <memory>
#include <string>

namespace engine {
class PrefabRegistry;
class World;
} // namespace engine

namespace game {

/// Registers the start-up components with the prefab registry (the process-wide one unless given):
/// ConfigManager (created holding `catalogue`), EventGlobalManager, GameManager, GUIManager,
/// LoadingManager and SplashManager. Call once at start, before any scene is built.
void RegisterStartupComponents(std::shared_ptr<const ContentCatalogue> catalogue);
void RegisterStartupComponents(std::shared_ptr<const ContentCatalogue> catalogue,
                               engine::PrefabRegistry& registry);

/// Reads and checks both scene files (`assetsDir`/scenes/Splash.json and Gameplay.json) and every
/// panel template (which the splash scene's GUI manager loads), keeping them parsed for the scene
/// builds: returns every error, one per line, or empty when start-up can go ahead. Needs every
/// component type registered first; it may run on a thread of its own while nothing else reads
/// or registers prefabs.
std::string CheckGameScenes(const std::string& assetsDir);

/// Lists the two scenes with the world's scene manager, Splash (0) and Gameplay (1); each builder
/// instantiates `assetsDir`/scenes/<Name>.json (checked by CheckGameScenes beforehand).
void RegisterGameScenes(engine::World& world, const std::string& assetsDir);

} // namespace game
