#pragma once

namespace engine {
class PrefabRegistry;
}

namespace game {

/// Registers the shop hub (ShopScreen), the gun shop (GunShopScreen, GunShopItem) and the skin shop
/// (SkinShopScreen, SkinShopItem) with the prefab registry (the process-wide one unless given).
/// Call once at start, before the templates load.
void RegisterShopComponents();
void RegisterShopComponents(engine::PrefabRegistry& registry);

} // namespace game
