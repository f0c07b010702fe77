/*
 * Shows one of two skin lists in a single scroll list. Init reads both lists from the catalogue
 * and opens the tab stored in CurrentTab; the tab buttons later switch between the lists already
 * read. The list asks back through ItemCount and ItemAt, which both follow CurrentTab.
 */
#include "game/screens/shop/SkinShopScreen.h"

#include "game/content/ConfigManager.h"
#include "game/screens/shop/ShopActions.h"
#include "game/ui/PanelParts.h"

#include "engine/object/CloneMap.h"

namespace game {

void SkinShopScreen::Show(bool showBF) {
    if (SkinShopScreen* panel = Open()) {
        // The tab has to be chosen before OnAppear, because Init reads it to decide which list to
        // show.
        panel->CurrentTab = showBF ? SkinTab::Tab_BF : SkinTab::Tab_GF;
        panel->OnAppear();
    }
}

void SkinShopScreen::Awake() {
    ShopGoodsScreen::Awake();
    parts::Bind(*this, "Tabs/ShowBF", [this] { ShowBF(); });
    parts::Bind(*this, "Tabs/ShowGF", [this] { ShowGF(); });
    tabBFOn = parts::PartObject(*this, "Tabs/ShowBF/On");
    tabGFOn = parts::PartObject(*this, "Tabs/ShowGF/On");
}

void SkinShopScreen::OnCloned(const engine::CloneMap& map) {
    ShopGoodsScreen::OnCloned(map);
    tabBFOn = map.Remap(tabBFOn);
    tabGFOn = map.Remap(tabGFOn);
}

void SkinShopScreen::Init() {
    ShowGold();
    // Cleared first, so that without a catalogue both tabs are empty instead of keeping earlier
    // ids.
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
    // Set before ReloadList, since the reload counts and fetches its items through CurrentTab.
    CurrentTab = tab;
    parts::SetShown(tabBFOn.Get(), tab == SkinTab::Tab_BF);
    parts::SetShown(tabGFOn.Get(), tab == SkinTab::Tab_GF);
    ReloadList();
}

const std::vector<Vexa_Skin>& SkinShopScreen::TabSkins() const {
    return CurrentTab == SkinTab::Tab_BF ? BfSkins : GfSkins;
}

int SkinShopScreen::ItemCount() const {
    return static_cast<int>(TabSkins().size());
}

const SkinConfig* SkinShopScreen::ItemAt(int index) const {
    const ConfigManager* catalogue = ShopActions::Catalogue();
    // The index is not checked here: it must lie from 0 to ItemCount() - 1. Without a catalogue
    // the result is null.
    return catalogue ? catalogue->GetSkin(TabSkins()[static_cast<std::size_t>(index)]) : nullptr;
}

} // namespace game
