#pragma once

#include "game/screens/shop/ShopListScreen.h"

namespace game {

class GunShopItem;

/// Every gun of the catalogue in a recycling list, one cell per gun, with the player's gold.
class GunShopScreen : public engine::Cloneable<GunShopScreen, ShopListScreen> {
public:
    /// Length of a cell along the list, in list units.
    static constexpr float CellViewSize = 400;

    /// The open gun shop; null otherwise.
    static inline engine::Handle<GunShopScreen> Instance;

    /// The cell template the list copies (inactive).
    engine::Handle<GunShopItem> item;

    UI_PANEL GetID() const override { return UI_PANEL::GunShopScreen; }
    /// Opens the gun shop (replacing the current screen) and fills it.
    static void Show();
    /// The gold label, and the list reloaded from its start.
    void Init() override;
    /// The base's, then clears Instance.
    void OnDisappear() override;

    // The list's data source: one cell per catalogue gun, in catalogue order.
    int CellCount() override;
    float CellSize(int index) override;
    engine::GameObject& CellForIndex(engine::ScrollList& list, int index) override;

    void OnCloned(const engine::CloneMap& map) override;

protected:
    void Awake() override;
};

} // namespace game
