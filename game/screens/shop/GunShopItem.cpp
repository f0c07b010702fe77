#include "game/screens/shop/GunShopItem.h"

#include "game/content/GunConfig.h"
#include "game/core/EnumText.h"
#include "game/core/EventGlobalManager.h"
#include "game/gameplay/AudioAssistant.h"
#include "game/progress/Database.h"
#include "game/progress/GameData.h"
#include "game/screens/shop/ShopActions.h"
#include "game/ui/PanelParts.h"

#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {
namespace {

void DispatchGunChanged() {
    if (EventGlobalManager* hub = Singleton<EventGlobalManager>::Instance()) {
        hub->OnUpdateCurrentGun.Dispatch();
    }
}

} // namespace

void GunShopItem::Awake() {
    ShopItem::Awake();
    Gun = preview;
    adsCount = parts::Part<engine::Text>(*this, "groupLock/btnAds/adsCount");
    liveAddTxt = parts::Part<engine::Text>(*this, "Bonus/Lives/liveAddTxt");
    goldAddTxt = parts::Part<engine::Text>(*this, "Bonus/Gold/goldAddTxt");
}

engine::Relay<>& GunShopItem::UseageEvent(EventGlobalManager& hub) const {
    return hub.OnUpdateCurrentGun;
}

int GunShopItem::Price() const {
    return myCfg ? myCfg->Price : -1;
}

std::string GunShopItem::ItemId() const {
    return std::string(ToString(myCfg->ID));
}

ShopItem::PurchaseNames GunShopItem::Purchase() const {
    return {"action", "BuyGun", "GunName"};
}

void GunShopItem::Init(const GunConfig* cfg) {
    if (!cfg) {
        return;
    }
    myCfg = cfg;
    const GameData* data = ShopActions::Record();
    const bool listed = data && std::find(data->UnlockedGuns.begin(), data->UnlockedGuns.end(), cfg->ID) !=
                                    data->UnlockedGuns.end();
    ShowItem(cfg->Name, cfg->SkeletonData, listed || cfg->ID == Vexa_Gun::Default);
    if (engine::Text* progress = adsCount.Get(); progress && !isUnlock) {
        progress->SetText(fmt::format("{}/{}", data ? data->GetGunAdsWatched(cfg->ID) : 0, cfg->PriceAds));
    }
    if (engine::Text* lives = liveAddTxt.Get()) {
        lives->SetText(fmt::format("+{}", cfg->LiveAdd));
    }
    if (engine::Text* gold = goldAddTxt.Get()) {
        gold->SetText(fmt::format("+{}", cfg->GoldAdd));
    }
    GetGameObject().SetActive(true);
}

void GunShopItem::UpdateUseage() {
    const GameData* data = ShopActions::Record();
    if (myCfg && data) {
        ShowInUse(data->CurrentGun == myCfg->ID);
    }
}

void GunShopItem::Use() {
    GameData* data = ShopActions::Record();
    if (!isUnlock || !myCfg || !data) {
        return;
    }
    AudioAssistant::Shot(TYPE_SOUND::RELOAD);
    data->CurrentGun = myCfg->ID;
    Database::SaveData();
    DispatchGunChanged();
    Celebrate(0.1f);
}

void GunShopItem::OnCompleteAds(int result) {
    (void)result; // the press itself is the reward: there is no offer whose outcome could differ
    GameData* data = ShopActions::Record();
    if (!myCfg || !data) {
        return;
    }
    AudioAssistant::Shot(TYPE_SOUND::CONFIRM);
    const int watched = data->GetGunAdsWatched(myCfg->ID);
    if (watched + 1 >= myCfg->PriceAds) {
        // The final press unlocks without being counted: the stored count stays one short.
        Unlock();
        Database::SaveData();
        CelebratePurchase(0.1f);
        return;
    }
    data->GunAds[myCfg->ID] += 1;
    Database::SaveData();
    if (engine::Text* progress = adsCount.Get()) {
        progress->SetText(fmt::format("{}/{}", watched + 1, myCfg->PriceAds));
    }
}

void GunShopItem::Unlock() {
    GameData* data = ShopActions::Record();
    isUnlock = true;
    data->UnlockedGuns.push_back(myCfg->ID);
    data->CurrentGun = myCfg->ID;
    ShowOwned(true);
    DispatchGunChanged();
}

} // namespace game
