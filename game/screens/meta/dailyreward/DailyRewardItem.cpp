/*
 * Fills one day tile from the values its owner passes in. Awake looks up the parts by name and
 * logs those it can't find, and Init then writes to the parts that are there, so a tile with a
 * missing part still shows the rest. The tile decides nothing about claiming: the popup works out
 * the state and attaches the claim button's listener.
 */
#include "game/screens/meta/dailyreward/DailyRewardItem.h"

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>

namespace game {
namespace {

engine::Transform* Find(const DailyRewardItem& tile, const char* path) {
    engine::Transform* t = tile.GetTransform().Find(path);
    if (!t) {
        engine::Log::Error(std::string("[DailyRewardItem] ") + tile.GetGameObject().name + " has no part " +
                           path);
    }
    return t;
}

template <class T> engine::Handle<T> Part(const DailyRewardItem& tile, const char* path) {
    engine::Transform* t = Find(tile, path);
    T* found = t ? t->GetGameObject().template GetComponent<T>() : nullptr;
    // Logs only when the part exists but has the wrong component, since Find has already reported
    // a missing part.
    if (t && !found) {
        engine::Log::Error(std::string("[DailyRewardItem] ") + tile.GetGameObject().name + ": part " + path +
                           " lacks the expected component");
    }
    return engine::Handle<T>(found);
}

} // namespace

void DailyRewardItem::Awake() {
    txtDay = Part<engine::Text>(*this, "txtDay");
    imgReward = Part<engine::Image>(*this, "imgReward");
    txtReward = Part<engine::Text>(*this, "txtReward");
    btnClaim = Part<engine::Button>(*this, "btnClaim");
    if (engine::Transform* t = Find(*this, "objClaimed")) {
        objClaimed = &t->GetGameObject();
    }
    if (engine::Transform* t = Find(*this, "objActive")) {
        objActive = &t->GetGameObject();
    }
}

void DailyRewardItem::Init(int day, int reward, int rewardType, bool canClaim, bool active) {
    if (engine::Text* t = txtDay.Get()) {
        t->SetText("Day " + std::to_string(day));
    }
    if (engine::Text* t = txtReward.Get()) {
        t->SetText(std::to_string(reward));
    }
    if (engine::Image* icon = imgReward.Get()) {
        // The clamp keeps the index inside the two icons: a type of -1 shows the life icon and 5
        // shows gold.
        const RewardIcon& look = sprReward[static_cast<std::size_t>(std::clamp(rewardType, 0, 1))];
        icon->SetColor(look.color);
        icon->gradient.to = look.gradientTo;
        icon->outlineColor = look.outline;
        if (engine::RectTransform* rect = icon->GetRectTransform()) {
            rect->SetSizeDelta(look.size);
        }
        // The glyph is optional: an icon without a "Mark" child keeps its colours and size, and
        // nothing is logged.
        if (engine::Transform* mark = icon->GetTransform().Find("Mark")) {
            if (auto* glyph = mark->GetGameObject().GetComponent<engine::Text>()) {
                glyph->SetText(look.glyph);
            }
        }
    }
    if (engine::GameObject* go = objClaimed.Get()) {
        // The mark is switched both ways, so Init can be called again on the same tile.
        // PopupDailyReward passes true for days still to come as well, which keeps them unmarked
        // although they can't be claimed yet.
        go->SetActive(!canClaim);
    }
    if (engine::GameObject* go = objActive.Get()) {
        go->SetActive(active);
    }
}

} // namespace game
