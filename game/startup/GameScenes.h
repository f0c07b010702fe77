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

/// Lists the two scenes with the world's scene manager, Splash (0) and Gameplay (1); each builder
/// instantiates `assetsDir`/scenes/<Name>.json. Both files are read and checked now, and so are
/// the panel templates (which the splash scene's GUI manager loads): returns every error, one per
/// line, or empty when start-up can go ahead.
std::string RegisterGameScenes(engine::World& world, const std::string& assetsDir);

} // namespace game
