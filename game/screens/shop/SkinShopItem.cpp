/*
 * Supplies the skin rules that the generic ShopCell calls through SkinGoods, and the skin cell's
 * own preview scaling. The rules work directly on the record passed in: ownership is a list of
 * ids, while wearing is one id per character. None of them saves or announces a change.
 */
#include "game/screens/shop/SkinShopItem.h"

#include "game/content/SkinConfig.h"
#include "game/core/EventGlobalManager.h"
#include "game/progress/GameData.h"

#include "engine/object/Transform.h"
#include "engine/skeleton/SkeletonGraphic.h"

#include <algorithm>

namespace game {

engine::Relay<>& SkinGoods::Changed(EventGlobalManager& hub) {
    return hub.OnUpdateCurrentSkin;
}

bool SkinGoods::Owned(const GameData* data, const SkinConfig& skin) {
    const bool listed = data && std::find(data->UnlockedSkins.begin(), data->UnlockedSkins.end(), skin.ID) !=
                                    data->UnlockedSkins.end();
    // The default skins (GF_Default 0, BF_Default 1) are owned without being in the record's list.
    return listed || static_cast<int>(skin.ID) < 2;
}

bool SkinGoods::InUse(const GameData& data, const SkinConfig& skin) {
    // Comparing with both slots needs no look at the type, since BF and GF skins share one id
    // range.
    return skin.ID == data.CurrentBF || skin.ID == data.CurrentGF;
}

void SkinGoods::Equip(GameData& data, const SkinConfig& skin) {
    (skin.Type == Vexa_SkinType::BF ? data.CurrentBF : data.CurrentGF) = skin.ID;
}

void SkinGoods::AddOwned(GameData& data, const SkinConfig& skin) {
    // Appends without looking for the id, so a second call for the same skin would list it twice.
    data.UnlockedSkins.push_back(skin.ID);
}

int SkinGoods::RewardPresses(const GameData& data, const SkinConfig& skin) {
    (void)data;
    (void)skin;
    // With 0 presses stored and a price of 1, the next press is already the last one.
    return 0; // nothing is counted: the one press needed unlocks
}

int SkinGoods::RewardPrice(const SkinConfig& skin) {
    (void)skin;
    return 1;
}

void SkinGoods::CountRewardPress(GameData& data, const SkinConfig& skin) {
    (void)data;
    (void)skin;
}

// The header declares this instantiation extern, so the template's code for skins is produced
// here; without this line the program would not link.
template class ShopCell<SkinGoods>;

void SkinShopItem::Awake() {
    ShopItem::Awake();
    Skin = preview;
}

void SkinShopItem::ShowDetails(const SkinConfig& cfg, const GameData* data) {
    (void)data;
    if (engine::SkeletonGraphic* view = Skin.Get()) {
        // Both types set a scale, because a recycled cell may have shown the other character's
        // skin before.
        const float scale = cfg.Type == Vexa_SkinType::BF ? bfScale : gfScale;
        view->GetTransform().SetLocalScale({scale, scale, 1});
    }
}

} // namespace game
