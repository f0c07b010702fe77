#pragma once

#include "game/core/ContentIds.h"
#include "game/core/Enums.h"
#include "game/screens/shop/ShopListScreen.h"

#include <vector>

namespace game {

class SkinShopItem;

/// The buyable skins of BF or of GF, one tab each, in a recycling list with the player's gold.
class SkinShopScreen : public engine::Cloneable<SkinShopScreen, ShopListScreen> {
public:
    /// Length of a cell along the list, in list units.
    static constexpr float CellViewSize = 300;

    /// The open skin shop; null otherwise.
    static inline engine::Handle<SkinShopScreen> Instance;

    /// The cell template the list copies (inactive).
    engine::Handle<SkinShopItem> item;
    /// The tab shown.
    SkinTab CurrentTab = SkinTab::Tab_GF;
    /// The tabs' skins in shop order, read from the catalogue by every Init.
    std::vector<Vexa_Skin> GfSkins;
    std::vector<Vexa_Skin> BfSkins;

    UI_PANEL GetID() const override { return UI_PANEL::SkinShopScreen; }
    /// Opens the skin shop (replacing the current screen) on the BF tab when `showBF`, else GF.
    static void Show(bool showBF);
    /// The gold label, both tabs' skins, then the current tab.
    void Init() override;
    /// The tab buttons: that tab's skins, scrolled to the start. No sound.
    void ShowBF();
    void ShowGF();
    /// The base's, then clears Instance.
    void OnDisappear() override;

    // The list's data source: the current tab's skins.
    int CellCount() override;
    float CellSize(int index) override;
    engine::GameObject& CellForIndex(engine::ScrollList& list, int index) override;

    void OnCloned(const engine::CloneMap& map) override;

protected:
    void Awake() override;

private:
    const std::vector<Vexa_Skin>& TabSkins() const;
    void ShowTab(SkinTab tab);

    // The marks of the selected tab.
    engine::Handle<engine::GameObject> tabBFOn;
    engine::Handle<engine::GameObject> tabGFOn;
};

} // namespace game
