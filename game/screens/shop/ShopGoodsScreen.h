#pragma once

#include "game/screens/shop/ShopActions.h"
#include "game/screens/shop/ShopListScreen.h"
#include "game/ui/PanelParts.h"

#include "engine/object/CloneMap.h"

namespace game {

/// The list screen of one kind of goods: the cell template "ItemTemplate", copied for the cells of
/// the list, each cell shown with one of the items the screen lists. `Self` is the screen (its
/// panel, its Instance, its CellViewSize); `Cell` the kind's cell (GunShopItem, SkinShopItem).
template <class Self, class Cell> class ShopGoodsScreen : public engine::Cloneable<Self, ShopListScreen> {
public:
    /// The open shop of this kind; null otherwise.
    static inline engine::Handle<Self> Instance;

    /// The cell template the list copies (inactive).
    engine::Handle<Cell> item;

    UI_PANEL GetID() const override { return Self::PanelId; }
    /// The base's, then clears Instance.
    void OnDisappear() override {
        ShopListScreen::OnDisappear();
        if (Instance.Get() == this) {
            Instance = {};
        }
    }

    // The list's data source: one cell per listed item.
    int CellCount() override {
        // Without a cell template there is nothing to show the items with (logged when the screen woke).
        return item ? ItemCount() : 0;
    }
    float CellSize(int index) override {
        (void)index;
        return Self::CellViewSize * ShopListScreen::ListUnit;
    }
    engine::GameObject& CellForIndex(engine::ScrollList& list, int index) override {
        Cell* cell = this->TakeCell(list, item);
        if (index >= 0 && index < ItemCount()) {
            cell->Init(ItemAt(index));
        }
        return cell->GetGameObject();
    }

    void OnCloned(const engine::CloneMap& map) override {
        ShopListScreen::OnCloned(map);
        item = map.Remap(item);
    }

protected:
    void Awake() override {
        ShopListScreen::Awake();
        item = parts::Part<Cell>(*this, "ItemTemplate");
    }

    /// Makes the screen's panel (replacing the current screen) the open one, not yet shown; null,
    /// logged, when there is none.
    static Self* Open() {
        Self* panel = dynamic_cast<Self*>(ShopActions::NewPanel(Self::PanelId, Self::PanelName));
        if (panel) {
            Instance = panel;
        }
        return panel;
    }

    /// How many items the list shows, and item `index` of them (null when it cannot be had).
    virtual int ItemCount() const = 0;
    virtual const typename Cell::Config* ItemAt(int index) const = 0;
};

} // namespace game
