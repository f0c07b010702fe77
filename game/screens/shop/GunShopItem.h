#pragma once

#include "game/screens/shop/ShopCell.h"

namespace game {

struct GunConfig;

/// What the gun shop sells: guns, equipped one at a time (the reload sound); Default is owned from
/// the start; a gun unlocked by reward presses takes its PriceAds presses, counted in the record.
struct GunGoods {
    using Config = GunConfig;
    static constexpr const char* PreviewPath = "Preview/Gun";
    static constexpr ShopItem::PurchaseNames Purchase{"action", "BuyGun", "GunName"};
    static constexpr TYPE_SOUND UseSound = TYPE_SOUND::RELOAD;
    static constexpr float CelebrateSeconds = 0.1f;
    static engine::Relay<>& Changed(EventGlobalManager& hub);
    static bool Owned(const GameData* data, const GunConfig& gun);
    static bool InUse(const GameData& data, const GunConfig& gun);
    static void Equip(GameData& data, const GunConfig& gun);
    static void AddOwned(GameData& data, const GunConfig& gun);
    static int RewardPresses(const GameData& data, const GunConfig& gun);
    static int RewardPrice(const GunConfig& gun);
    static void CountRewardPress(GameData& data, const GunConfig& gun);
};

extern template class ShopCell<GunGoods>;

/// One gun of the gun shop: its animated preview, name and match bonuses (extra hearts, extra
/// gold); locked, its price, the buy button and the reward button with the presses counted so far;
/// owned, the equip button or the in-use marker. Buying or the last reward press equips the gun.
class GunShopItem : public engine::Cloneable<GunShopItem, ShopCell<GunGoods>> {
public:
    /// The gun's animated preview.
    engine::Handle<engine::SkeletonGraphic> Gun;
    /// Reward progress "{presses}/{PriceAds}".
    engine::Handle<engine::Text> adsCount;
    /// "+" and the gun's extra hearts.
    engine::Handle<engine::Text> liveAddTxt;
    /// "+" and the gun's extra gold per win.
    engine::Handle<engine::Text> goldAddTxt;

protected:
    void Awake() override;
    void ShowDetails(const GunConfig& cfg, const GameData* data) override;
    void ShowRewardProgress(int made, int needed) override;
};

} // namespace game
