#include "game/screens/shop/SkinShopScreen.h"

#include "game/content/ConfigManager.h"
#include "game/screens/shop/ShopActions.h"
#include "game/screens/shop/SkinShopItem.h"
#include "game/ui/GUIManager.h"
#include "game/ui/PanelParts.h"

#include "engine/object/CloneMap.h"

namespace game {

void SkinShopScreen::Show(bool showBF) {
    GUIManager* gui = Singleton<GUIManager>::Instance();
    auto* panel = gui ? dynamic_cast<SkinShopScreen*>(gui->NewPanel(UI_PANEL::SkinShopScreen)) : nullptr;
    if (!panel) {
        engine::Log::Error("[SkinShopScreen] no SkinShopScreen panel to show (is its template loaded?)");
        return;
    }
    Instance = panel;
    panel->CurrentTab = showBF ? SkinTab::Tab_BF : SkinTab::Tab_GF;
    panel->OnAppear();
}

void SkinShopScreen::Awake() {
    ShopListScreen::Awake();
    item = parts::Part<SkinShopItem>(*this, "ItemTemplate");
    parts::Bind(*this, "Tabs/ShowBF", [this] { ShowBF(); });
    parts::Bind(*this, "Tabs/ShowGF", [this] { ShowGF(); });
    tabBFOn = parts::PartObject(*this, "Tabs/ShowBF/On");
    tabGFOn = parts::PartObject(*this, "Tabs/ShowGF/On");
}

void SkinShopScreen::OnCloned(const engine::CloneMap& map) {
    ShopListScreen::OnCloned(map);
    item = map.Remap(item);
    tabBFOn = map.Remap(tabBFOn);
    tabGFOn = map.Remap(tabGFOn);
}

void SkinShopScreen::Init() {
    ShowGold();
    GfSkins.clear();
    BfSkins.clear();
    if (ConfigManager* catalogue = ShopActions::Catalogue()) {
        GfSkins = catalogue->GetListGFSkins();
        BfSkins = catalogue->GetListBFSkins();
    }
    if (CurrentTab == SkinTab::Tab_BF) {
        ShowBF();
    } else {
        ShowGF();
    }
}

void SkinShopScreen::ShowBF() {
    ShowTab(SkinTab::Tab_BF);
}

void SkinShopScreen::ShowGF() {
    ShowTab(SkinTab::Tab_GF);
}

void SkinShopScreen::ShowTab(SkinTab tab) {
    CurrentTab = tab;
    parts::SetShown(tabBFOn.Get(), tab == SkinTab::Tab_BF);
    parts::SetShown(tabGFOn.Get(), tab == SkinTab::Tab_GF);
    ReloadList();
}

void SkinShopScreen::OnDisappear() {
    ShopListScreen::OnDisappear();
    if (Instance.Get() == this) {
        Instance = {};
    }
}

const std::vector<Vexa_Skin>& SkinShopScreen::TabSkins() const {
    return CurrentTab == SkinTab::Tab_BF ? BfSkins : GfSkins;
}

int SkinShopScreen::CellCount() {
    // Without a cell template there is nothing to show the skins with (logged when the screen woke).
    return item ? static_cast<int>(TabSkins().size()) : 0;
}

float SkinShopScreen::CellSize(int index) {
    (void)index;
    return CellViewSize * ListUnit;
}

engine::GameObject& SkinShopScreen::CellForIndex(engine::ScrollList& list, int index) {
    SkinShopItem* cell = TakeCell(list, item);
    const std::vector<Vexa_Skin>& skins = TabSkins();
    ConfigManager* catalogue = ShopActions::Catalogue();
    if (catalogue && index >= 0 && index < static_cast<int>(skins.size())) {
        cell->Init(catalogue->GetSkin(skins[static_cast<std::size_t>(index)]));
    }
    return cell->GetGameObject();
}

} // namespace game
