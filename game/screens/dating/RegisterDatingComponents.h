#pragma once

namespace engine {
class PrefabRegistry;
}

namespace game {

/// Registers the dating screen (DateScreen), its outfit card (DateSkinItem) and the date popup
/// (PopupDate) with the prefab registry (the process-wide one unless given), and routes the win
/// screen's date popup (MenuRoutes::showDate) to PopupDate::Show. Call once at start, before the
/// templates load.
void RegisterDatingComponents();
void RegisterDatingComponents(engine::PrefabRegistry& registry);

} // namespace game
