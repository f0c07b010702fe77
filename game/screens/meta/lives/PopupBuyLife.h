#pragma once

#include "game/ui/UIPanel.h"

#include "engine/object/Handle.h"

namespace engine {
class Text;
}

namespace game {

/// The lives popup: one more life for gold, at a price that rises with every life owned, and the
/// way to the lucky wheel, which can pay a life too.
class PopupBuyLife : public engine::Cloneable<PopupBuyLife, UIPanel> {
public:
    static constexpr const char* NotEnoughGold = "Not enough Gold!";
    /// Said instead of selling once the player holds the most lives the game grants.
    static constexpr const char* AllLives = "You have all the lives you can hold!";

    /// The current price of one life (gold).
    int gold = 0;
    /// The price as a decimal integer ("Price/txtGold").
    engine::Handle<engine::Text> txtGold;
    /// The lives owned ("Lives/Badge/txtLife"); the popup's own extra.
    engine::Handle<engine::Text> txtLife;

    UI_PANEL GetID() const override { return UI_PANEL::PopupBuyLife; }
    /// Opens the popup with the price of the next life.
    static void Show();
    /// The base appearance (Show gives no timed close), then Init.
    void OnAppear(float dismissTimer = 0) override;
    /// Computes the price from the lives owned and shows it.
    void Init();
    /// Price of the next life when `lifeCount` are owned: 3000 × lifeCount − 7000 gold. Counts
    /// below the starting 3 are priced as 3, so a life never costs less than 2000 (never pays).
    static int PriceOfNextLife(int lifeCount);

    /// Buys one life when the gold suffices; otherwise "Not enough Gold!" and nothing changes (nor
    /// at the most lives the game grants: AllLives).
    void ButtonBuy();
    /// Closes this popup and opens the lucky wheel, which brings this popup back when it closes.
    void ButtonGetMore();
    void ButtonClose();

protected:
    void Awake() override;
};

} // namespace game
