#pragma once

#include "game/screens/shop/ShopCell.h"

namespace game {

struct SkinConfig;

/// What the skin shops sell: skins, each worn in its owner's slot (BF or GF), so wearing one never
/// changes the other character's skin; the default skins are owned from the start; one reward
/// press unlocks a skin.
struct SkinGoods {
    using Config = SkinConfig;
    static constexpr const char* PreviewPath = "Preview/Skin";
    static constexpr ShopItem::PurchaseNames Purchase{"happy", "BuySkin", "SkinName"};
    static constexpr TYPE_SOUND UseSound = TYPE_SOUND::TOUCH;
    static constexpr float CelebrateSeconds = 0.333f;
    static engine::Relay<>& Changed(EventGlobalManager& hub);
    static bool Owned(const GameData* data, const SkinConfig& skin);
    static bool InUse(const GameData& data, const SkinConfig& skin);
    static void Equip(GameData& data, const SkinConfig& skin);
    static void AddOwned(GameData& data, const SkinConfig& skin);
    static int RewardPresses(const GameData& data, const SkinConfig& skin);
    static int RewardPrice(const SkinConfig& skin);
    static void CountRewardPress(GameData& data, const SkinConfig& skin);
};

extern template class ShopCell<SkinGoods>;

/// One skin of the skin shop: its animated preview and name; locked, its price, the buy button and
/// the reward button (one press unlocks); owned, the wear button or the worn marker.
class SkinShopItem : public engine::Cloneable<SkinShopItem, ShopCell<SkinGoods>> {
public:
    /// The skin's animated preview.
    engine::Handle<engine::SkeletonGraphic> Skin;

    /// Preview scale of a BF skin and of a GF skin: BF skeletons are drawn 2.86 times larger in
    /// their data, so one scale would show one of the two at the wrong size (defaults 0.18, 0.48).
    float bfScale = 0.18f;
    float gfScale = 0.48f;

protected:
    void Awake() override;
    void ShowDetails(const SkinConfig& cfg, const GameData* data) override;
};

} // namespace game
