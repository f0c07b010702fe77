/*
 * Connects guns to the shared shop cell. The static functions tell ShopCell how the player record
 * holds owned guns, the gun in use and reward presses, while GunShopItem fills the labels that
 * only guns have. Init asks Owned first and calls ShowDetails once the common part is drawn.
 * Equip, AddOwned and CountRewardPress change the record in memory only, so their callers must
 * save afterwards.
 */
#include "game/screens/shop/GunShopItem.h"

#include "game/content/GunConfig.h"
#include "game/core/EventGlobalManager.h"
#include "game/progress/GameData.h"
#include "game/ui/PanelParts.h"

#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

engine::Relay<>& GunGoods::Changed(EventGlobalManager& hub) {
    return hub.OnUpdateCurrentGun;
}

bool GunGoods::Owned(const GameData* data, const GunConfig& gun) {
    // Without a record only the default gun counts as owned; it need not be in UnlockedGuns.
    const bool listed = data && std::find(data->UnlockedGuns.begin(), data->UnlockedGuns.end(), gun.ID) !=
                                    data->UnlockedGuns.end();
    return listed || gun.ID == Vexa_Gun::Default;
}

bool GunGoods::InUse(const GameData& data, const GunConfig& gun) {
    return data.CurrentGun == gun.ID;
}

void GunGoods::Equip(GameData& data, const GunConfig& gun) {
    data.CurrentGun = gun.ID;
}

void GunGoods::AddOwned(GameData& data, const GunConfig& gun) {
    // No duplicate check here: OnClickBuy and OnBuyAds both stop once isUnlock is set, so an owned
    // gun is not added again.
    data.UnlockedGuns.push_back(gun.ID);
}

int GunGoods::RewardPresses(const GameData& data, const GunConfig& gun) {
    return data.GetGunAdsWatched(gun.ID);
}

int GunGoods::RewardPrice(const GunConfig& gun) {
    return gun.PriceAds;
}

void GunGoods::CountRewardPress(GameData& data, const GunConfig& gun) {
    // Not reached by the unlocking press: with PriceAds 3 the count goes 0, 1, 2 and the third
    // press unlocks instead.
    data.GunAds[gun.ID] += 1;
}

template class ShopCell<GunGoods>;

void GunShopItem::Awake() {
    // The base must run first, because it binds the preview that Gun then shares.
    ShopItem::Awake();
    Gun = preview;
    adsCount = parts::Part<engine::Text>(*this, "groupLock/btnAds/adsCount");
    liveAddTxt = parts::Part<engine::Text>(*this, "Bonus/Lives/liveAddTxt");
    goldAddTxt = parts::Part<engine::Text>(*this, "Bonus/Gold/goldAddTxt");
}

void GunShopItem::ShowDetails(const GunConfig& cfg, const GameData* data) {
    // ShowItem has already set isUnlock for this gun, so the test sees the new state and not the
    // one of a recycled cell.
    if (engine::Text* progress = adsCount.Get(); progress && !isUnlock) {
        progress->SetText(fmt::format("{}/{}", data ? data->GetGunAdsWatched(cfg.ID) : 0, cfg.PriceAds));
    }
    if (engine::Text* lives = liveAddTxt.Get()) {
        lives->SetText(fmt::format("+{}", cfg.LiveAdd));
    }
    if (engine::Text* gold = goldAddTxt.Get()) {
        gold->SetText(fmt::format("+{}", cfg.GoldAdd));
    }
}

void GunShopItem::ShowRewardProgress(int made, int needed) {
    if (engine::Text* progress = adsCount.Get()) {
        progress->SetText(fmt::format("{}/{}", made, needed));
    }
}

} // namespace game
