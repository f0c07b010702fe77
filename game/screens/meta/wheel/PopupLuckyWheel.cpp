/*
 * Carries a spin from the button press to the payout. ButtonFree and ButtonAds set spinning and
 * disable the buttons, Rotate draws the slot and starts the tween, and CompleteRotate pays, saves
 * and shows the reward; half a second later InitTime clears the flag and enables the buttons. The
 * slot is fixed before the wheel moves, so the animation only displays the result. InitTime also
 * chooses between the free button and a countdown, from the time kept in the save record and the
 * unbiased clock.
 */
#include "game/screens/meta/wheel/PopupLuckyWheel.h"

#include "game/core/Context.h"
#include "game/core/EventGlobalManager.h"
#include "game/core/GameConst.h"
#include "game/gameplay/AudioAssistant.h"
#include "game/progress/Database.h"
#include "game/progress/GameManager.h"
#include "game/progress/ProgressHooks.h"
#include "game/progress/SaveLimits.h"
#include "game/screens/meta/MetaRoutes.h"
#include "game/screens/meta/wheel/PopupLuckyWheelReward.h"
#include "game/ui/GUIManager.h"
#include "game/ui/PanelParts.h"

#include "engine/object/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {
namespace {

constexpr const char* CountDownName = "CountDown";

GameData* Record() {
    GameManager* manager = Singleton<GameManager>::Instance();
    return manager && manager->Data ? &*manager->Data : nullptr;
}

DateTime UnbiasedNow() {
    return DateTime::FromTimePoint(engine::Platform::Get().Unbiased().Now());
}

} // namespace

void PopupLuckyWheel::Show(bool showBuyLife) {
    GUIManager* gui = Singleton<GUIManager>::Instance();
    auto* panel = gui ? dynamic_cast<PopupLuckyWheel*>(gui->NewPanel(UI_PANEL::PopupLuckyWheel)) : nullptr;
    if (!panel) {
        engine::Log::Error("[PopupLuckyWheel] no PopupLuckyWheel panel to show");
        return;
    }
    panel->OnAppear(showBuyLife);
}

// Strictly more than two hours: after a spin at 10:00:00 the next is still blocked at 12:00:00
// exactly and ready just after.
bool PopupLuckyWheel::IsFreeSpinReady(const DateTime& lastFreeSpin, const DateTime& now) {
    return now - lastFreeSpin > Cooldown;
}

void PopupLuckyWheel::Awake() {
    UIPanel::Awake();
    objWheel = parts::Part<engine::Transform>(*this, "Wheel/objWheel");
    btnCountDown = parts::PartObject(*this, "btnCountDown");
    txtCountDown = parts::Part<engine::Text>(*this, "btnCountDown/txtCountDown");
    btnFree = parts::Bind(*this, "ButtonFree", [this] { ButtonFree(); });
    btnAds = parts::Bind(*this, "ButtonAds", [this] { ButtonAds(); });
    btnClose = parts::Bind(*this, "Close", [this] { Close(); });
}

void PopupLuckyWheel::OnAppear(bool showBuyLife) {
    UIPanel::OnAppear(0);
    InitTime();
    isBackShowBuyLife = showBuyLife;
}

void PopupLuckyWheel::InitTime() {
    const GameData* data = Record();
    // Opening the popup, a finished countdown and a finished spin all come through here, so a
    // countdown left from an earlier call is stopped before another may start.
    CancelInvoke(CountDownName);
    // Without a record there is no last spin to wait for, so the free button is offered.
    const bool ready = !data || IsFreeSpinReady(data->TimeLuckyWheel, UnbiasedNow());
    parts::SetShown(btnCountDown, !ready);
    if (engine::Button* free = btnFree.Get()) {
        free->GetGameObject().SetActive(ready);
    }
    if (!ready) {
        // The first tick is drawn here rather than by CountDown, which would come straight back
        // to InitTime on the very instant the two hours are up.
        ShowTimeLeft();
        InvokeRepeating(CountDownName, 1, 1, [this] { CountDown(); });
    }
    spinning = false;
    SetActiveButton(true);
}

void PopupLuckyWheel::ShowTimeLeft() {
    const GameData* data = Record();
    if (!data) {
        return;
    }
    const DateTime end = data->TimeLuckyWheel.Add(std::chrono::duration_cast<DateTime::Ticks>(Cooldown));
    // The cast cuts toward zero, so tp is already 0 with 0.4 s left. CountDown then calls
    // InitTime, which finds the spin not yet ready, shows zero and starts a new countdown; its
    // first tick, a second later, finds it ready.
    tp = std::chrono::duration_cast<std::chrono::seconds>(end - UnbiasedNow()).count();
    if (engine::Text* text = txtCountDown.Get()) {
        text->SetText(GameConst::FormatTimeSpan(tp > 0 ? tp : 0));
    }
}

void PopupLuckyWheel::CountDown() {
    ShowTimeLeft();
    if (tp <= 0) {
        CancelInvoke(CountDownName);
        InitTime();
    }
}

void PopupLuckyWheel::SetActiveButton(bool active) {
    parts::SetInteractable(btnFree, active);
    parts::SetInteractable(btnAds, active);
    parts::SetInteractable(btnClose, active);
}

void PopupLuckyWheel::ButtonFree() {
    if (spinning) {
        return;
    }
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    SetActiveButton(false);
    spinning = true;
    if (GameData* data = Record()) {
        // Stored and saved before the wheel turns, so quitting in mid-spin still uses up the free
        // spin.
        data->TimeLuckyWheel = UnbiasedNow();
        Database::SaveData();
    }
    if (engine::Transform* wheel = objWheel.Get()) {
        wheel->SetLocalRotation(0);
    }
    Rotate();
}

void PopupLuckyWheel::ButtonAds() {
    if (spinning) {
        return;
    }
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    // Rewarded offers grant their reward at once: there is no advertisement to wait for.
    OnCompleteAds(1);
}

// Unlike ButtonFree this leaves TimeLuckyWheel alone, so a reward spin does not restart the two
// hours.
void PopupLuckyWheel::OnCompleteAds(int) {
    SetActiveButton(false);
    spinning = true;
    if (engine::Transform* wheel = objWheel.Get()) {
        wheel->SetLocalRotation(0);
    }
    Rotate();
}

void PopupLuckyWheel::Rotate() {
    if (GameManager* manager = Singleton<GameManager>::Instance()) {
        // Counted when the spin starts, for free and reward spins alike.
        manager->ProgressQuest(Vexa_DailyQuest::SpinWheel, 1, true);
    }
    // Drawn before the number of turns: a test that replaces randomRange with fixed draws must
    // supply the slot's number (0 to 99) first and the turns second.
    const int r = GetRewardType();
    lastSlot = r;
    engine::Transform* wheel = objWheel.Get();
    // With no wheel part to turn, the payout follows at once instead of being lost.
    if (!wheel) {
        CompleteRotate(r);
        return;
    }
    wheel->SetLocalRotation(0);
    const int turns = randomRange(WheelSlots::MinTurns, WheelSlots::MaxTurns);
    spin =
        engine::Tween::LocalRotate(*wheel, WheelSlots::EndAngle(r, turns), SpinSeconds).OnComplete([this, r] {
            CompleteRotate(r);
        });
}

int PopupLuckyWheel::GetRewardType() {
    return WheelSlots::SlotOfDraw(randomRange(0, 99));
}

void PopupLuckyWheel::CompleteRotate(int r) {
    const std::size_t slot = static_cast<std::size_t>(r);
    EventGlobalManager* hub = Singleton<EventGlobalManager>::Instance();
    if (GameData* data = Record()) {
        // A life slot adds one life whatever its reward entry holds; the other slots add their
        // entry as gold.
        if (!WheelSlots::PaysLife(r)) {
            data->Gold = SaturatingAdd(data->Gold, reward[slot]);
        } else {
            data->LifeCount = AddLives(data->LifeCount, 1);
            if (hub) {
                hub->OnUpdateLife.Dispatch();
            }
        }
        Database::SaveData();
    }
    MetaRoutes::Current().updateMainScreenNotification();
    SetNextPN();
    if (hub) {
        hub->OnUpdateGold.Dispatch();
    }
    PopupLuckyWheelReward::Show(WheelSlots::PaysLife(r) ? PopupLuckyWheelReward::RewardLife
                                                        : PopupLuckyWheelReward::RewardGold,
                                reward[slot], false);
    // The buttons wait for InitTime, which also puts the countdown in place of the free button
    // once a free spin has been used.
    Context::IECallback(*this, ReadyDelay, [this] { InitTime(); });
}

void PopupLuckyWheel::SetNextPN() {
    GameData* data = Record();
    if (!data || !data->EnablePN) {
        return;
    }
    ProgressHooks& hooks = ProgressHooks::Current();
    if (const int* pending = data->AndroidPNIndexes.Find(PushNotificationType::LUCKY_WHEEL)) {
        // The old id is read before Remove takes its entry away, and cancelled so that reminders
        // do not pile up. If id 5 was pending and the new one is 6, the entry ends up holding 6.
        hooks.cancelNotification(*pending);
        data->AndroidPNIndexes.Remove(PushNotificationType::LUCKY_WHEEL);
    }
    const int id =
        hooks.scheduleNotification(PushNotificationType::LUCKY_WHEEL, ReminderText, ReminderSeconds);
    // A negative id is not stored, which leaves no entry for the next spin to cancel.
    if (id >= 0 && !data->AndroidPNIndexes.Contains(PushNotificationType::LUCKY_WHEEL)) {
        data->AndroidPNIndexes.Add(PushNotificationType::LUCKY_WHEEL, id);
    }
    Database::SaveData();
}

void PopupLuckyWheel::Close() {
    if (spinning) {
        // The close button is not interactable during a spin; this keeps other callers (a script,
        // the back key) from closing before the payout too.
        return;
    }
    UIPanel::Close();
    if (isBackShowBuyLife) {
        MetaRoutes::Current().showBuyLife();
    }
}

} // namespace game
