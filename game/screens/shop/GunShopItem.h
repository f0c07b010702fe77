#pragma once

#include "game/screens/shop/ShopItem.h"

namespace game {

struct GunConfig;

/// One gun of the gun shop: its animated preview, name and match bonuses (extra hearts, extra
/// gold); locked, its price, the buy button and the reward button with the presses counted so far;
/// owned, the equip button or the in-use marker. Buying or the last reward press equips the gun.
class GunShopItem : public engine::Cloneable<GunShopItem, ShopItem> {
public:
    /// The gun's animated preview.
    engine::Handle<engine::SkeletonGraphic> Gun;
    /// Reward progress "{presses}/{PriceAds}".
    engine::Handle<engine::Text> adsCount;
    /// "+" and the gun's extra hearts.
    engine::Handle<engine::Text> liveAddTxt;
    /// "+" and the gun's extra gold per win.
    engine::Handle<engine::Text> goldAddTxt;

    /// The gun shown; null before the first Init.
    const GunConfig* myCfg = nullptr;

    /// Shows `cfg` as the record has it; a null `cfg` leaves the cell as it was.
    void Init(const GunConfig* cfg);
    /// Equips the owned gun: the reload sound, saved, every cell told.
    void Use() override;

protected:
    void Awake() override;
    const char* PreviewPath() const override { return "Preview/Gun"; }
    engine::Relay<>& UseageEvent(EventGlobalManager& hub) const override;
    void UpdateUseage() override;
    int Price() const override;
    std::string ItemId() const override;
    PurchaseNames Purchase() const override;
    void OnCompleteAds(int result) override;
    void Unlock() override;
};

} // namespace game
