/*
 * Announces a granted reward with an icon, a signed amount and an optional extra object. The
 * static Show gets the panel from the GUI manager and passes its arguments to OnAppear, which
 * fills the parts that Awake looked up by path. The kind indexes the list of looks, so it is
 * checked there before use.
 */
#include "game/screens/meta/wheel/PopupLuckyWheelReward.h"

#include "game/gameplay/AudioAssistant.h"
#include "game/ui/GUIManager.h"
#include "game/ui/PanelParts.h"

#include "engine/object/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

void PopupLuckyWheelReward::Show(int typeReward, int count, bool show2Reward) {
    GUIManager* gui = Singleton<GUIManager>::Instance();
    // A missing manager and a panel of another type both come out as null, so one check below
    // covers them.
    auto* panel =
        gui ? dynamic_cast<PopupLuckyWheelReward*>(gui->NewPanel(UI_PANEL::PopupLuckyWheelReward)) : nullptr;
    if (!panel) {
        engine::Log::Error("[PopupLuckyWheelReward] no PopupLuckyWheelReward panel to show +" +
                           std::to_string(count));
        return;
    }
    panel->OnAppear(typeReward, count, show2Reward);
}

void PopupLuckyWheelReward::Awake() {
    UIPanel::Awake();
    imgReward = parts::PartObject(*this, "Reward/imgReward");
    sprReward = parts::Looks(*this, "Reward/imgReward", {"Life", "Gold"});
    txtReawrd = parts::Part<engine::Text>(*this, "Reward/txtReawrd");
    obj2Reward = parts::PartObject(*this, "Reward/obj2Reward");
    parts::Bind(*this, "Close", [this] {
        AudioAssistant::Shot(TYPE_SOUND::TOUCH);
        Close();
    });
    // The burst behind the icon turns for as long as the popup lives; a tween on a hidden object
    // stands still, so one endless loop is enough.
    if (engine::Transform* rays = GetTransform().Find("Reward/Rays")) {
        // Linear easing keeps the speed constant across the seam between two loops.
        engine::Tween::LocalRotate(*rays, -360, 8).SetEase(engine::Ease::Linear).SetLoops(-1);
    }
}

void PopupLuckyWheelReward::OnAppear(int typeReward, int count, bool show2Reward) {
    UIPanel::OnAppear(0);
    // With two looks in the list, kind 2 is logged and shown as gold instead of being used as an
    // index past the end.
    if (typeReward < 0 || typeReward >= static_cast<int>(sprReward.size())) {
        engine::Log::Error("[PopupLuckyWheelReward] no icon for reward kind " + std::to_string(typeReward));
        typeReward = RewardGold;
    }
    parts::ShowLook(sprReward, typeReward);
    // Stored after the fallback, so ShownReward() gives the icon in view, not the kind requested.
    shownReward = typeReward;
    if (engine::Text* text = txtReawrd.Get()) {
        text->SetText("+" + std::to_string(count));
    }
    if (engine::GameObject* extra = obj2Reward.Get()) {
        // Set both ways, because a panel shown again may still have the extra part on from the
        // previous reward.
        extra->SetActive(show2Reward);
    }
}

} // namespace game
