#pragma once

#include "game/screens/shop/GunShopItem.h"
#include "game/screens/shop/ShopGoodsScreen.h"

namespace game {

/// Every gun of the catalogue in a recycling list, one cell per gun, with the player's gold.
class GunShopScreen : public ShopGoodsScreen<GunShopScreen, GunShopItem> {
public:
    /// Length of a cell along the list, in list units.
    static constexpr float CellViewSize = 400;
    static constexpr UI_PANEL PanelId = UI_PANEL::GunShopScreen;
    static constexpr const char* PanelName = "GunShopScreen";

    /// Opens the gun shop (replacing the current screen) and fills it.
    static void Show();
    /// The gold label, and the list reloaded from its start.
    void Init() override;

protected:
    // The catalogue's guns, in catalogue order.
    int ItemCount() const override;
    const GunConfig* ItemAt(int index) const override;
};

} // namespace game
