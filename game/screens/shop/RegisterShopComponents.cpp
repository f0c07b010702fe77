/*
 * Registers the shop's screens and item cells under the names given here. The three screens share
 * ReadPanelFields, and the overload without an argument passes on the global registry.
 */
#include "game/screens/shop/RegisterShopComponents.h"

#include "game/screens/shop/GunShopItem.h"
#include "game/screens/shop/GunShopScreen.h"
#include "game/screens/shop/ShopScreen.h"
#include "game/screens/shop/SkinShopItem.h"
#include "game/screens/shop/SkinShopScreen.h"
#include "game/ui/UIPanelFields.h"

#include "engine/ui/prefab/PrefabRegistry.h"

namespace game {

void RegisterShopComponents() {
    RegisterShopComponents(engine::PrefabRegistry::Global());
}

void RegisterShopComponents(engine::PrefabRegistry& r) {
    r.Register<ShopScreen>("ShopScreen", ReadPanelFields);
    r.Register<GunShopScreen>("GunShopScreen", ReadPanelFields);
    r.Register<SkinShopScreen>("SkinShopScreen", ReadPanelFields);
    r.Register<GunShopItem>("GunShopItem");
    // This cell needs its own reader because bfScale and gfScale come from the prefab; the gun
    // cell registers without one.
    r.Register<SkinShopItem>("SkinShopItem", [](SkinShopItem& c, const engine::PrefabFields& f) {
        f.Read("bfScale", c.bfScale);
        f.Read("gfScale", c.gfScale);
    });
}

} // namespace game
