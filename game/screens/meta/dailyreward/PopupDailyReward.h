#pragma once

#include "game/ui/Forward.h"
#include "game/ui/UIPanel.h"

#include <functional>

namespace game {

class DailyRewardItem;
class DateTime;

/// One login reward per calendar day (unbiased clock) on a seven-day row that repeats: the first
/// week pays a fixed table with two extra lives, every later week 1000 to 7000 gold. A skip button
/// makes the next reward claimable at once.
class PopupDailyReward : public engine::Cloneable<PopupDailyReward, UIPanel> {
public:
    /// Gold step of the later weeks: day i of the week (from 1) pays i × 1000.
    static constexpr int GOLD_PER_DAY = 1000;
    /// The first week's rewards; day 2 is one life, day 7 is gold and one life.
    static constexpr std::array<int, 7> lsReward{1000, 1, 2000, 3000, 4000, 5000, 10000};

    /// A reward can be claimed now (worked out by every Init).
    bool canClaim = false;
    /// Position of the next reward in the week row: DailyRewardCount mod 7.
    int indexClaimed = 0;

    // Parts, bound by name when the popup wakes.
    std::array<engine::Handle<DailyRewardItem>, 7> lsRewardItem;
    engine::Handle<engine::GameObject> objRewardLifeDay7;
    /// The skip button (named ButtonAds after its handler).
    engine::Handle<engine::Button> skipButton;
    engine::Handle<engine::Button> CloseButton;

    UI_PANEL GetID() const override { return UI_PANEL::PopupDailyReward; }
    /// Opens the popup (made or reused by the GUI manager) and fills the row.
    static void Show();
    /// The base appearance without a timed close, then Init; nothing while already initialised.
    /// (`dismissTimer` is ignored: this popup never closes by itself.)
    void OnAppear(float dismissTimer = 0) override;
    /// Works out canClaim and the week shown, fills the seven tiles and wires the next one's claim.
    void Init();
    /// Claims the next reward: pays it, saves, refreshes; "Please comeback tomorrow!" when it is not due.
    void OnClickClaim();
    /// The skip button: the touch sound, then OnSkip.
    void ButtonAds();
    /// Moves the last claim one day back, saves and refreshes, so the next reward is due at once.
    void OnSkip();
    void RegisterEvent() override;
    void UnregisterEvent() override;

    /// True when the instants `now` and `lastClaim` lie on different days of the year of the
    /// player's calendar, in the device's time zone (the year is not compared).
    static bool IsNewDay(const DateTime& now, const DateTime& lastClaim);

    void OnCloned(const engine::CloneMap& map) override;

protected:
    void Awake() override;

private:
    int closeListener = -1;
};

} // namespace game
