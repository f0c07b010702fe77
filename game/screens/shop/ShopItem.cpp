#include "game/screens/shop/ShopItem.h"

#include "game/core/EventGlobalManager.h"
#include "game/progress/GameData.h"
#include "game/screens/shop/ShopActions.h"
#include "game/screens/shop/ShopParts.h"

#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void ShopItem::Awake() {
    Card = shop::Part<engine::Image>(*this, "Card");
    NameLb = shop::Part<engine::Text>(*this, "NameLb");
    preview = shop::Part<engine::SkeletonGraphic>(*this, PreviewPath());
    groupLock = shop::PartObject(*this, "groupLock");
    txtBuyCost = shop::Part<engine::Text>(*this, "groupLock/btnBuy/Price/txtBuyCost");
    btnBuy = shop::Bind(*this, "groupLock/btnBuy", [this] { OnClickBuy(); });
    txtBuyState = shop::Part<engine::Text>(*this, "groupLock/btnBuy/txtBuyState");
    btnAds = shop::Bind(*this, "groupLock/btnAds", [this] { OnBuyAds(); });
    groupUnlock = shop::PartObject(*this, "groupUnlock");
    btnUse = shop::Bind(*this, "groupUnlock/btnUse", [this] { Use(); });
    usingObj = shop::PartObject(*this, "groupUnlock/usingObj");
}

void ShopItem::OnEnable() {
    RefreshBuyState();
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
    // While the application quits the hub may be gone already; Instance() then answers null.
    if (EventGlobalManager* hub = Singleton<EventGlobalManager>::Instance()) {
        hub->OnUpdateGold.RemoveListener(this);
        UseageEvent(*hub).RemoveListener(this);
    }
}

void ShopItem::RefreshBuyState() {
    const int price = Price();
    if (!isUnlock && price >= 0) {
        ShowBuyState(price);
    }
}

void ShopItem::ShowOwned(bool owned) {
    shop::SetShown(groupLock.Get(), !owned);
    shop::SetShown(groupUnlock.Get(), owned);
    ShowLook();
}

void ShopItem::ShowBuyState(int price) {
    const GameData* data = ShopActions::Record();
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
    shop::SetShown(btnUse.Get(), !inUse);
    shop::SetShown(usingObj.Get(), inUse);
    shownInUse = inUse;
    ShowLook();
}

void ShopItem::ShowLook() {
    if (engine::Image* card = Card.Get()) {
        const CardLook& look = looks[!isUnlock ? 0 : (shownInUse ? 2 : 1)];
        card->SetColor(look.color);
        card->gradient.to = look.gradientTo;
        card->outlineColor = look.outline;
    }
}

void ShopItem::ShowPreview(const std::shared_ptr<const engine::SkeletonData>& data) {
    engine::SkeletonGraphic* view = preview.Get();
    if (!data || !view) {
        return;
    }
    view->ClearState();
    view->SetSkeletonData(data);
    view->Initialize(true);
    view->GetAnimationState().SetAnimation(0, "idle", true);
}

} // namespace game
