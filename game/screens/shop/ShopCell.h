#pragma once

#include "game/core/EnumText.h"
#include "game/screens/shop/ShopActions.h"
#include "game/screens/shop/ShopItem.h"

#include "engine/object/GameObject.h"

#include <string>

namespace game {

/// The shop cell of one kind of goods: an item of the catalogue shown as the record has it, bought
/// with gold or reward presses, and used. `Goods` says what is sold and how the record keeps it
/// (GunGoods, SkinGoods):
///   Config                                 the catalogue record (ID, Name, SkeletonData, Price)
///   PreviewPath, Purchase                  the preview below the cell; the purchase's names
///   UseSound, CelebrateSeconds             the use button's sound; how long a use or a reward
///                                          unlock celebrates (a gold purchase always 0.1 s)
///   Changed(hub)                           the event after which every cell re-reads the record
///   Owned(data, cfg), InUse(data, cfg)     whether the record (null: none yet) owns, uses an item
///   Equip(data, cfg), AddOwned(data, cfg)  the item put in use; added to the owned ones
///   RewardPresses(data, cfg), RewardPrice(cfg), CountRewardPress(data, cfg)
///                                          reward presses made and needed; one more counted
/// Each kind's .cpp instantiates its cell (`template class ShopCell<GunGoods>;`).
template <class Goods> class ShopCell : public ShopItem {
public:
    using Config = typename Goods::Config;

    /// The item shown; null before the first Init.
    const Config* myCfg = nullptr;

    /// Shows `cfg` as the record has it; a null `cfg` leaves the cell as it was.
    void Init(const Config* cfg);
    /// The use button: puts the owned item in use (the kind's sound), saved, every cell told.
    void Use() override;

protected:
    /// What only this kind shows of the item, after Init has shown the rest.
    virtual void ShowDetails(const Config& cfg, const GameData* data);
    /// A reward press that did not unlock yet: `made` of `needed` presses.
    virtual void ShowRewardProgress(int made, int needed);

    const char* PreviewPath() const override;
    engine::Relay<>& UseageEvent(EventGlobalManager& hub) const override;
    void UpdateUseage() override;
    int Price() const override;
    std::string ItemId() const override;
    PurchaseNames Purchase() const override;
    void OnCompleteAds(int result) override;
    void Unlock() override;
};

// Defined here, instantiated once by each kind's .cpp, where its Config is complete.

template <class Goods> void ShopCell<Goods>::Init(const Config* cfg) {
    if (!cfg) {
        return;
    }
    myCfg = cfg;
    const GameData* data = ShopActions::Record();
    ShowItem(cfg->Name, cfg->SkeletonData, Goods::Owned(data, *cfg));
    ShowDetails(*cfg, data);
    GetGameObject().SetActive(true);
}

template <class Goods> void ShopCell<Goods>::Use() {
    GameData* data = ShopActions::Record();
    if (!isUnlock || !myCfg || !data) {
        return;
    }
    PlaySound(Goods::UseSound);
    Goods::Equip(*data, *myCfg);
    SaveRecord();
    AnnounceUseage();
    Celebrate(Goods::CelebrateSeconds);
}

template <class Goods> void ShopCell<Goods>::ShowDetails(const Config& cfg, const GameData* data) {
    (void)cfg;
    (void)data;
}

template <class Goods> void ShopCell<Goods>::ShowRewardProgress(int made, int needed) {
    (void)made;
    (void)needed;
}

template <class Goods> const char* ShopCell<Goods>::PreviewPath() const {
    return Goods::PreviewPath;
}

template <class Goods> engine::Relay<>& ShopCell<Goods>::UseageEvent(EventGlobalManager& hub) const {
    return Goods::Changed(hub);
}

template <class Goods> void ShopCell<Goods>::UpdateUseage() {
    const GameData* data = ShopActions::Record();
    if (myCfg && data) {
        ShowInUse(Goods::InUse(*data, *myCfg));
    }
}

template <class Goods> int ShopCell<Goods>::Price() const {
    return myCfg ? myCfg->Price : -1;
}

template <class Goods> std::string ShopCell<Goods>::ItemId() const {
    return std::string(ToString(myCfg->ID));
}

template <class Goods> ShopItem::PurchaseNames ShopCell<Goods>::Purchase() const {
    return Goods::Purchase;
}

template <class Goods> void ShopCell<Goods>::OnCompleteAds(int result) {
    (void)result; // the press itself is the reward: there is no offer whose outcome could differ
    GameData* data = ShopActions::Record();
    if (!myCfg || !data) {
        return;
    }
    PlaySound(TYPE_SOUND::CONFIRM);
    const int made = Goods::RewardPresses(*data, *myCfg);
    const int needed = Goods::RewardPrice(*myCfg);
    if (made + 1 >= needed) {
        // The final press unlocks without being counted: a stored count stays one short.
        Unlock();
        SaveRecord();
        CelebratePurchase(Goods::CelebrateSeconds);
        return;
    }
    Goods::CountRewardPress(*data, *myCfg);
    SaveRecord();
    ShowRewardProgress(made + 1, needed);
}

template <class Goods> void ShopCell<Goods>::Unlock() {
    GameData* data = ShopActions::Record();
    isUnlock = true;
    Goods::AddOwned(*data, *myCfg);
    Goods::Equip(*data, *myCfg);
    ShowOwned(true);
    AnnounceUseage();
}

} // namespace game
