#pragma once

#include "game/screens/shop/ShopItem.h"

namespace game {

struct SkinConfig;

/// One skin of the skin shop: its animated preview and name; locked, its price, the buy button and
/// the reward button (one press unlocks); owned, the wear button or the worn marker. A skin is worn
/// in its owner's slot (BF or GF), so wearing one never changes the other character's skin.
class SkinShopItem : public engine::Cloneable<SkinShopItem, ShopItem> {
public:
    /// The skin's animated preview.
    engine::Handle<engine::SkeletonGraphic> Skin;

    /// Preview scale of a BF skin and of a GF skin: BF skeletons are drawn 2.86 times larger in
    /// their data, so one scale would show one of the two at the wrong size (defaults 0.18, 0.48).
    float bfScale = 0.18f;
    float gfScale = 0.48f;

    /// The skin shown; null before the first Init.
    const SkinConfig* myCfg = nullptr;

    /// Shows `cfg` as the record has it; a null `cfg` leaves the cell as it was.
    void Init(const SkinConfig* cfg);
    /// Wears the owned skin: saved, every cell told.
    void Use() override;

protected:
    void Awake() override;
    const char* PreviewPath() const override { return "Preview/Skin"; }
    engine::Relay<>& UseageEvent(EventGlobalManager& hub) const override;
    void UpdateUseage() override;
    int Price() const override;
    std::string ItemId() const override;
    PurchaseNames Purchase() const override;
    void OnCompleteAds(int result) override;
    void Unlock() override;

private:
    void Wear();
};

} // namespace game
