/*
 * Runs the part of a shop cell that does not depend on the kind of goods: binding its child
 * objects, switching between the locked and owned faces, and taking gold. ShowItem binds an item
 * and sets isUnlock, which the buttons and the card colour then go by. A purchase changes the
 * record through the derived Unlock, saves it and dispatches events. Enabled cells listen to those
 * events and redraw themselves from the record, so cells never call each other.
 */
#include "game/screens/shop/ShopItem.h"

#include "game/core/EventGlobalManager.h"
#include "game/gameplay/AudioAssistant.h"
#include "game/progress/Database.h"
#include "game/progress/GameData.h"
#include "game/screens/shop/ShopActions.h"
#include "game/ui/PanelParts.h"
#include "game/ui/PopupWarning.h"

#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void ShopItem::Awake() {
    Card = parts::Part<engine::Image>(*this, "Card");
    NameLb = parts::Part<engine::Text>(*this, "NameLb");
    // PreviewPath is virtual, so each kind names its own preview object.
    preview = parts::Part<engine::SkeletonGraphic>(*this, PreviewPath());
    groupLock = parts::PartObject(*this, "groupLock");
    txtBuyCost = parts::Part<engine::Text>(*this, "groupLock/btnBuy/Price/txtBuyCost");
    btnBuy = parts::Bind(*this, "groupLock/btnBuy", [this] { OnClickBuy(); });
    txtBuyState = parts::Part<engine::Text>(*this, "groupLock/btnBuy/txtBuyState");
    btnAds = parts::Bind(*this, "groupLock/btnAds", [this] { OnBuyAds(); });
    groupUnlock = parts::PartObject(*this, "groupUnlock");
    btnUse = parts::Bind(*this, "groupUnlock/btnUse", [this] { Use(); });
    usingObj = parts::PartObject(*this, "groupUnlock/usingObj");
}

void ShopItem::OnEnable() {
    // Gold may have changed while the cell was disabled and not listening.
    RefreshBuyState();
    // Keeps a repeated enable from adding the listeners twice; the flag is set only when a hub was
    // found, so a later enable can try again.
    if (subscribed) {
        return;
    }
    if (EventGlobalManager* hub = Singleton<EventGlobalManager>::Instance()) {
        hub->OnUpdateGold.AddListener(this, [this] { RefreshBuyState(); });
        UseageEvent(*hub).AddListener(this, [this] { UpdateUseage(); });
        subscribed = true;
    }
}

void ShopItem::OnDisable() {
    if (!subscribed) {
        return;
    }
    subscribed = false;
    // While the application quits the hub may be gone already.
    if (EventGlobalManager* hub = Singleton<EventGlobalManager>::Existing()) {
        hub->OnUpdateGold.RemoveListener(this);
        UseageEvent(*hub).RemoveListener(this);
    }
}

void ShopItem::OnClickBuy() {
    GameData* data = ShopActions::Record();
    const int price = Price();
    // Price() is negative while no item is bound, which also keeps Unlock from running without
    // one.
    if (isUnlock || price < 0 || !data) {
        return;
    }
    // Gold equal to the price is enough: 300 gold buys an item costing 300 and leaves 0.
    if (data->Gold < price) {
        PopupWarning::Show("Not enough gold!", 2);
        return;
    }
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    // Payment and unlocking both happen in memory before the one save, so the record is not saved
    // with only half of the purchase. The gold event that follows makes the other cells re-check:
    // after paying 300 from 500, a locked item at 250 shows "OUT OF COIN".
    data->Gold -= price;
    Unlock();
    ShopActions::SaveAfterSpending();
    CelebratePurchase(0.1f);
}

void ShopItem::OnBuyAds() {
    if (isUnlock) {
        return;
    }
    // ShopCell ignores this result; the press itself is what counts.
    OnCompleteAds(0);
}

void ShopItem::Celebrate(float seconds) {
    ShopActions::Celebrate(preview.Get(), Purchase().animation, seconds);
}

void ShopItem::CelebratePurchase(float seconds) {
    Celebrate(seconds);
    const PurchaseNames names = Purchase();
    ShopActions::LogEvent(names.event, names.field, ItemId());
}

void ShopItem::RefreshBuyState() {
    const int price = Price();
    // Skips unbound cells, whose negative price would otherwise be shown as affordable.
    if (!isUnlock && price >= 0) {
        ShowBuyState(price);
    }
}

void ShopItem::ShowItem(const std::string& name, const std::shared_ptr<const engine::SkeletonData>& look,
                        bool owned) {
    if (engine::Text* label = NameLb.Get()) {
        label->SetText(name);
    }
    ShowPreview(look);
    // Must be set before ShowOwned, which picks the card colours from it through ShowLook.
    isUnlock = owned;
    ShowOwned(owned);
    if (owned) {
        // A recycled cell may still hold shownInUse from its previous item; this replaces it from
        // the record and repaints the card.
        UpdateUseage();
    } else {
        ShowBuyState(Price());
    }
}

void ShopItem::ShowOwned(bool owned) {
    parts::SetShown(groupLock.Get(), !owned);
    parts::SetShown(groupUnlock.Get(), owned);
    ShowLook();
}

void ShopItem::ShowBuyState(int price) {
    const GameData* data = ShopActions::Record();
    // Without a record nothing is affordable, so the buy button stays disabled.
    const bool affordable = data && data->Gold >= price;
    if (engine::Text* state = txtBuyState.Get()) {
        state->SetText(affordable ? "UNLOCK" : "OUT OF COIN");
    }
    if (engine::Button* buy = btnBuy.Get()) {
        buy->interactable = affordable;
    }
    if (engine::Text* cost = txtBuyCost.Get()) {
        cost->SetText(std::to_string(price));
    }
}

void ShopItem::ShowInUse(bool inUse) {
    parts::SetShown(btnUse.Get(), !inUse);
    parts::SetShown(usingObj.Get(), inUse);
    // Stored before ShowLook, which reads it to choose the card.
    shownInUse = inUse;
    ShowLook();
}

void ShopItem::ShowLook() {
    if (engine::Image* card = Card.Get()) {
        // Locked wins over in use: a locked cell gets look 0 even if shownInUse is still true, and
        // an owned one gets 2 when in use, else 1.
        const CardLook& look = looks[!isUnlock ? 0 : (shownInUse ? 2 : 1)];
        card->SetColor(look.color);
        card->gradient.to = look.gradientTo;
        card->outlineColor = look.outline;
    }
}

void ShopItem::PlaySound(TYPE_SOUND sound) {
    AudioAssistant::Shot(sound);
}

void ShopItem::SaveRecord() {
    Database::SaveData();
}

void ShopItem::AnnounceUseage() const {
    if (EventGlobalManager* hub = Singleton<EventGlobalManager>::Instance()) {
        // An enabled cell hears its own event too; that is how Use and Unlock get their in-use
        // marker drawn, and how the previously used item gets its use button back.
        UseageEvent(*hub).Dispatch();
    }
}

void ShopItem::ShowPreview(const std::shared_ptr<const engine::SkeletonData>& data) {
    engine::SkeletonGraphic* view = preview.Get();
    // Without new data the preview keeps what it showed before.
    if (!data || !view) {
        return;
    }
    // The old state is cleared before the skeleton is swapped, and "idle" is started last, on the
    // state that belongs to the new skeleton.
    view->ClearState();
    view->SetSkeletonData(data);
    view->Initialize(true);
    view->GetAnimationState().SetAnimation(0, "idle", true);
}

} // namespace game
