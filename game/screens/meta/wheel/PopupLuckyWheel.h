#pragma once

#include "game/screens/meta/wheel/WheelSlots.h"
#include "game/ui/Forward.h"
#include "game/ui/UIPanel.h"

#include "engine/tween/TweenHandle.h"

#include <chrono>
#include <cstdint>
#include <functional>

namespace engine {
class Transform;
} // namespace engine

namespace game {

class DateTime;

/// The lucky wheel: six slots, a free spin every two hours (on the unbiased clock) and a reward
/// spin at any time. A spin turns the wheel for 3 s onto a slot drawn beforehand by weighted
/// chance and pays a life or gold.
class PopupLuckyWheel : public engine::Cloneable<PopupLuckyWheel, UIPanel> {
public:
    /// Time between free spins.
    static constexpr std::chrono::hours Cooldown{2};
    /// Length of a spin, seconds of game time.
    static constexpr float SpinSeconds = 3;
    /// Pause after the payout before the buttons work again, seconds of game time.
    static constexpr float ReadyDelay = 0.5f;
    /// The reminder scheduled after every spin, and how far ahead (seconds).
    static constexpr const char* ReminderText = "Lucky wheel is ready now! It's your turn!";
    static constexpr int ReminderSeconds = 7200;

    // Parts, bound by name when the popup wakes.
    engine::Handle<engine::Transform> objWheel;      ///< "Wheel/objWheel"
    engine::Handle<engine::GameObject> btnCountDown; ///< "btnCountDown"
    engine::Handle<engine::Button> btnFree;          ///< "ButtonFree"
    engine::Handle<engine::Button> btnAds;           ///< "ButtonAds"
    engine::Handle<engine::Button> btnClose;         ///< "Close"
    engine::Handle<engine::Text> txtCountDown;       ///< "btnCountDown/txtCountDown"
    /// Time left until the free spin, as last computed (whole seconds).
    std::int64_t tp = 0;
    /// What each slot pays (see WheelSlots).
    std::array<int, WheelSlots::Count> reward = WheelSlots::Reward;
    /// Reopen the lives popup when this popup closes.
    bool isBackShowBuyLife = false;
    /// A whole number from lo to hi inclusive (default WheelRandomRange); tests fix the draws.
    std::function<int(int lo, int hi)> randomRange = WheelRandomRange;

    UI_PANEL GetID() const override { return UI_PANEL::PopupLuckyWheel; }
    /// Opens the wheel; `showBuyLife` brings the lives popup back when it closes.
    static void Show(bool showBuyLife);
    using UIPanel::OnAppear;
    /// The base appearance (no timed close), the free spin or the countdown, then the flag.
    void OnAppear(bool showBuyLife);

    /// The free spin: records now as the last free spin, saves, spins.
    void ButtonFree();
    /// The reward spin: spins at once, leaving the cooldown as it was.
    void ButtonAds();
    /// Closes; reopens the lives popup when the wheel was opened from it.
    void Close() override;

    /// True from a spin button's press until the buttons work again.
    bool IsSpinning() const { return spinning; }
    /// The slot the running or last spin stops on (-1 before the first spin).
    int LastSlot() const { return lastSlot; }
    /// True when more than Cooldown (strictly) has passed from `lastFreeSpin` to `now`.
    static bool IsFreeSpinReady(const DateTime& lastFreeSpin, const DateTime& now);

protected:
    void Awake() override;

private:
    void InitTime();
    void CountDown();
    void ShowTimeLeft();
    void SetActiveButton(bool active);
    void OnCompleteAds(int amount);
    void Rotate();
    void CompleteRotate(int r);
    int GetRewardType();
    void SetNextPN();

    engine::TweenHandle spin;
    bool spinning = false;
    int lastSlot = -1;
};

} // namespace game
