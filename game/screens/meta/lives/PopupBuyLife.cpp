/*
 * Sells single lives for gold. Showing the popup leads through OnAppear to Init, which works out
 * the price from the saved record and keeps it in `gold`; a purchase charges that stored price,
 * saves, and runs Init again. Init must therefore run after every change of the life count and
 * before the next purchase.
 */
#include "game/screens/meta/lives/PopupBuyLife.h"

#include "game/core/EventGlobalManager.h"
#include "game/gameplay/AudioAssistant.h"
#include "game/progress/Database.h"
#include "game/progress/GameManager.h"
#include "game/progress/SaveLimits.h"
#include "game/screens/meta/wheel/PopupLuckyWheel.h"
#include "game/screens/meta/wheel/PopupLuckyWheelReward.h"
#include "game/ui/GUIManager.h"
#include "game/ui/PanelParts.h"
#include "game/ui/PopupWarning.h"

#include "engine/ui/Text.h"

#include <algorithm>
#include <string>

namespace game {
namespace {

// Null while there is no manager or it holds no data; callers then leave everything as it is.
// Otherwise it points into the manager's own record, so writes through it change the live data.
GameData* Record() {
    GameManager* manager = Singleton<GameManager>::Instance();
    return manager && manager->Data ? &*manager->Data : nullptr;
}

} // namespace

void PopupBuyLife::Show() {
    GUIManager* gui = Singleton<GUIManager>::Instance();
    auto* panel = gui ? dynamic_cast<PopupBuyLife*>(gui->NewPanel(UI_PANEL::PopupBuyLife)) : nullptr;
    if (!panel) {
        engine::Log::Error("[PopupBuyLife] no PopupBuyLife panel to show");
        return;
    }
    panel->OnAppear();
}

void PopupBuyLife::Awake() {
    UIPanel::Awake();
    txtGold = parts::Part<engine::Text>(*this, "Price/txtGold");
    txtLife = parts::Part<engine::Text>(*this, "Lives/Badge/txtLife");
    parts::Bind(*this, "ButtonBuy", [this] { ButtonBuy(); });
    parts::Bind(*this, "ButtonGetMore", [this] { ButtonGetMore(); });
    parts::Bind(*this, "ButtonClose", [this] { ButtonClose(); });
}

void PopupBuyLife::OnAppear(float dismissTimer) {
    UIPanel::OnAppear(dismissTimer);
    Init();
}

void PopupBuyLife::Init() {
    const GameData* data = Record();
    if (!data) {
        return;
    }
    gold = PriceOfNextLife(data->LifeCount);
    if (engine::Text* text = txtGold.Get()) {
        text->SetText(std::to_string(gold));
    }
    if (engine::Text* text = txtLife.Get()) {
        text->SetText(std::to_string(data->LifeCount));
    }
}

int PopupBuyLife::PriceOfNextLife(int lifeCount) {
    // Clamping before multiplying keeps the product inside an int: 3000 × 715830 would be
    // 2147490000, above the 32-bit maximum.
    const int owned = std::clamp(lifeCount, SaveLimits::StartLifeCount, SaveLimits::MaxLifeCount);
    return 3000 * owned - 7000; // at most 29 990 000: far inside an int
}

void PopupBuyLife::ButtonBuy() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    GameData* data = Record();
    if (!data) {
        return;
    }
    // Tested before the gold, so a player at the limit hears about the lives even when the purse
    // is too small.
    if (data->LifeCount >= SaveLimits::MaxLifeCount) {
        PopupWarning::Show(AllLives, 2);
        return;
    }
    if (data->Gold < gold) {
        PopupWarning::Show(NotEnoughGold, 2);
        return;
    }
    data->Gold -= gold;
    data->LifeCount = AddLives(data->LifeCount, 1);
    Database::SaveData();
    // Replaces the price just paid by the next one: after a life bought at 2000, the following
    // press costs 5000.
    Init();
    PopupLuckyWheelReward::Show(PopupLuckyWheelReward::RewardLife, 1, false);
    // Sent after the record is changed and saved, so listeners read the final values.
    if (EventGlobalManager* hub = Singleton<EventGlobalManager>::Instance()) {
        hub->OnUpdateGold.Dispatch();
        hub->OnUpdateLife.Dispatch();
    }
}

void PopupBuyLife::ButtonGetMore() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    Close();
    PopupLuckyWheel::Show(true);
}

void PopupBuyLife::ButtonClose() {
    Close();
}

} // namespace game
