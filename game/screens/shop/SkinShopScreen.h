#pragma once

#include "game/core/ContentIds.h"
#include "game/core/Enums.h"
#include "game/screens/shop/ShopGoodsScreen.h"
#include "game/screens/shop/SkinShopItem.h"

#include <vector>

namespace game {

/// The buyable skins of BF or of GF, one tab each, in a recycling list with the player's gold.
class SkinShopScreen : public ShopGoodsScreen<SkinShopScreen, SkinShopItem> {
public:
    /// Length of a cell along the list, in list units.
    static constexpr float CellViewSize = 300;
    static constexpr UI_PANEL PanelId = UI_PANEL::SkinShopScreen;
    static constexpr const char* PanelName = "SkinShopScreen";

    /// The tab shown.
    SkinTab CurrentTab = SkinTab::Tab_GF;
    /// The tabs' skins in shop order, read from the catalogue by every Init.
    std::vector<Vexa_Skin> GfSkins;
    std::vector<Vexa_Skin> BfSkins;

    /// Opens the skin shop (replacing the current screen) on the BF tab when `showBF`, else GF.
    static void Show(bool showBF);
    /// The gold label, both tabs' skins, then the current tab.
    void Init() override;
    /// The tab buttons: that tab's skins, scrolled to the start. No sound.
    void ShowBF();
    void ShowGF();
    void OnCloned(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    // The current tab's skins.
    int ItemCount() const override;
    const SkinConfig* ItemAt(int index) const override;

private:
    const std::vector<Vexa_Skin>& TabSkins() const;
    void ShowTab(SkinTab tab);

    // The marks of the selected tab.
    engine::Handle<engine::GameObject> tabBFOn;
    engine::Handle<engine::GameObject> tabGFOn;
};

} // namespace game
