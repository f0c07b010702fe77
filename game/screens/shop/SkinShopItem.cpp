#include "game/screens/shop/SkinShopItem.h"

#include "game/content/SkinConfig.h"
#include "game/core/EnumText.h"
#include "game/core/EventGlobalManager.h"
#include "game/gameplay/AudioAssistant.h"
#include "game/progress/Database.h"
#include "game/progress/GameData.h"
#include "game/screens/shop/ShopActions.h"

#include "engine/object/Transform.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace game {
namespace {

void DispatchSkinChanged() {
    if (EventGlobalManager* hub = Singleton<EventGlobalManager>::Instance()) {
        hub->OnUpdateCurrentSkin.Dispatch();
    }
}

// The default skins (GF_Default 0, BF_Default 1) are owned without being in the record's list.
bool OwnedFromStart(Vexa_Skin id) {
    return static_cast<int>(id) < 2;
}

} // namespace

void SkinShopItem::Awake() {
    ShopItem::Awake();
    Skin = preview;
}

engine::Relay<>& SkinShopItem::UseageEvent(EventGlobalManager& hub) const {
    return hub.OnUpdateCurrentSkin;
}

int SkinShopItem::Price() const {
    return myCfg ? myCfg->Price : -1;
}

std::string SkinShopItem::ItemId() const {
    return std::string(ToString(myCfg->ID));
}

ShopItem::PurchaseNames SkinShopItem::Purchase() const {
    return {"happy", "BuySkin", "SkinName"};
}

void SkinShopItem::Init(const SkinConfig* cfg) {
    if (!cfg) {
        return;
    }
    myCfg = cfg;
    const GameData* data = ShopActions::Record();
    const bool listed = data && std::find(data->UnlockedSkins.begin(), data->UnlockedSkins.end(), cfg->ID) !=
                                    data->UnlockedSkins.end();
    ShowItem(cfg->Name, cfg->SkeletonData, listed || OwnedFromStart(cfg->ID));
    if (engine::SkeletonGraphic* view = Skin.Get()) {
        const float scale = cfg->Type == Vexa_SkinType::BF ? bfScale : gfScale;
        view->GetTransform().SetLocalScale({scale, scale, 1});
    }
    GetGameObject().SetActive(true);
}

void SkinShopItem::UpdateUseage() {
    const GameData* data = ShopActions::Record();
    if (myCfg && data) {
        ShowInUse(myCfg->ID == data->CurrentBF || myCfg->ID == data->CurrentGF);
    }
}

void SkinShopItem::Wear() {
    GameData* data = ShopActions::Record();
    (myCfg->Type == Vexa_SkinType::BF ? data->CurrentBF : data->CurrentGF) = myCfg->ID;
}

void SkinShopItem::Use() {
    if (!isUnlock || !myCfg || !ShopActions::Record()) {
        return;
    }
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    Wear();
    Database::SaveData();
    DispatchSkinChanged();
    Celebrate(0.333f);
}

void SkinShopItem::OnCompleteAds(int result) {
    (void)result; // the press itself is the reward: there is no offer whose outcome could differ
    if (!myCfg || !ShopActions::Record()) {
        return;
    }
    AudioAssistant::Shot(TYPE_SOUND::CONFIRM);
    Unlock();
    Database::SaveData();
    CelebratePurchase(0.333f);
}

void SkinShopItem::Unlock() {
    isUnlock = true;
    ShopActions::Record()->UnlockedSkins.push_back(myCfg->ID);
    Wear();
    ShowOwned(true);
    DispatchSkinChanged();
}

} // namespace game
