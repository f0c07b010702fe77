#pragma once

#include "game/ui/UIPanel.h"

#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/object/World.h"
#include "engine/ui/ScrollList.h"

namespace engine {
class Button;
class Text;
} // namespace engine

namespace game {

/// What the gun shop and the skin shop share: the gold label (kept current while shown), the back
/// button to the shop hub and a recycling list whose data source is the screen.
class ShopListScreen : public UIPanel, public engine::ScrollListDataSource {
public:
    /// Design pixels per list unit (cell sizes are given in list units).
    static constexpr float ListUnit = 0.5f;

    // Parts, bound by name when the screen wakes.
    engine::Handle<engine::Button> CloseButton;
    engine::Handle<engine::ScrollList> itemScrollView;
    engine::Handle<engine::Text> txtGold;

    /// The base appearance without a timed close, then Init; nothing while already initialised.
    void OnAppear(float dismissTimer = 0) override;
    /// Fills the screen from the record and the catalogue.
    virtual void Init() = 0;
    /// The back button: the touch sound, then the shop hub.
    void BackToMain();
    /// The back button's listener and the gold label's.
    void RegisterEvent() override;
    void UnregisterEvent() override;

    void OnCloned(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    /// The record's gold into the label.
    void ShowGold();
    /// Makes the screen the list's data source and reloads it from its start.
    void ReloadList();
    /// A cell for the list: one that scrolled out, or a new copy of `item` (woken).
    template <class Cell> Cell* TakeCell(engine::ScrollList& list, const engine::Handle<Cell>& item) {
        engine::GameObject* cell = list.DequeueReusableCell();
        if (!cell) {
            cell = &GetWorld().Instantiate(item->GetGameObject(), list.Content());
            cell->SetActive(true); // wakes the cell, which binds its parts
        }
        return cell->template GetComponent<Cell>();
    }

private:
    int closeListener = -1;
};

} // namespace game
