/*
 * Supplies the gun shop's list with the catalogue's guns, reporting zero items when there is no
 * catalogue, and opens the panel before filling it through OnAppear.
 */
#include "game/screens/shop/GunShopScreen.h"

#include "game/content/ConfigManager.h"

namespace game {

void GunShopScreen::Show() {
    if (GunShopScreen* panel = Open()) {
        panel->OnAppear();
    }
}

void GunShopScreen::Init() {
    ShowGold();
    ReloadList();
}

int GunShopScreen::ItemCount() const {
    const ConfigManager* catalogue = ShopActions::Catalogue();
    return catalogue ? static_cast<int>(catalogue->Guns.size()) : 0;
}

const GunConfig* GunShopScreen::ItemAt(int index) const {
    const ConfigManager* catalogue = ShopActions::Catalogue();
    // The index is not checked here; CellForIndex asks only for 0 to ItemCount() - 1.
    return catalogue ? catalogue->Guns[static_cast<std::size_t>(index)].get() : nullptr;
}

} // namespace game
