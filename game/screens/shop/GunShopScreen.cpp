#include "game/screens/shop/GunShopScreen.h"

#include "game/content/ConfigManager.h"
#include "game/screens/shop/GunShopItem.h"
#include "game/screens/shop/ShopActions.h"
#include "game/ui/GUIManager.h"
#include "game/ui/PanelParts.h"

#include "engine/object/CloneMap.h"

namespace game {

void GunShopScreen::Show() {
    GUIManager* gui = Singleton<GUIManager>::Instance();
    auto* panel = gui ? dynamic_cast<GunShopScreen*>(gui->NewPanel(UI_PANEL::GunShopScreen)) : nullptr;
    if (!panel) {
        engine::Log::Error("[GunShopScreen] no GunShopScreen panel to show (is its template loaded?)");
        return;
    }
    Instance = panel;
    panel->OnAppear();
}

void GunShopScreen::Awake() {
    ShopListScreen::Awake();
    item = parts::Part<GunShopItem>(*this, "ItemTemplate");
}

void GunShopScreen::OnCloned(const engine::CloneMap& map) {
    ShopListScreen::OnCloned(map);
    item = map.Remap(item);
}

void GunShopScreen::Init() {
    ShowGold();
    ReloadList();
}

void GunShopScreen::OnDisappear() {
    ShopListScreen::OnDisappear();
    if (Instance.Get() == this) {
        Instance = {};
    }
}

int GunShopScreen::CellCount() {
    ConfigManager* catalogue = ShopActions::Catalogue();
    // Without a cell template there is nothing to show the guns with (logged when the screen woke).
    return catalogue && item ? static_cast<int>(catalogue->Guns.size()) : 0;
}

float GunShopScreen::CellSize(int index) {
    (void)index;
    return CellViewSize * ListUnit;
}

engine::GameObject& GunShopScreen::CellForIndex(engine::ScrollList& list, int index) {
    GunShopItem* cell = TakeCell(list, item);
    ConfigManager* catalogue = ShopActions::Catalogue();
    if (catalogue && index >= 0 && index < static_cast<int>(catalogue->Guns.size())) {
        cell->Init(catalogue->Guns[static_cast<std::size_t>(index)].get());
    }
    return cell->GetGameObject();
}

} // namespace game
