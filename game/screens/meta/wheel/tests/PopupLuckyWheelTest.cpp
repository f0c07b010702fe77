// The lucky wheel and the reward popup made from their templates, driven through their buttons
// while the clocks move with the frames as in a headless run.
#include "game/screens/meta/wheel/PopupLuckyWheel.h"
#include "game/core/EnumText.h"
#include "game/progress/SaveLimits.h"
#include "game/screens/meta/wheel/PopupLuckyWheelReward.h"
#include "game/screens/meta/wheel/tests/MetaPanelFixture.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <deque>
#include <limits>

namespace game {
namespace {

using testing::MetaPanelTest;

// Drives the wheel through its buttons with scripted draws and reads the outcome from the record,
// the stored save, the events and the open popups. Order matters: a record value that decides the
// first display is set before Open(), and `draws` is filled before the click that uses it.
class LuckyWheel : public MetaPanelTest {
protected:
    /// Opens the wheel; the draws it makes come from `draws` (slot draw 0–99, then turns 3–5).
    PopupLuckyWheel& Open(bool fromLives = false) {
        PopupLuckyWheel::Show(fromLives);
        PopupLuckyWheel* wheel = Panel<PopupLuckyWheel>(UI_PANEL::PopupLuckyWheel);
        EXPECT_NE(wheel, nullptr);
        // Replaces the panel's random source. With an empty queue it returns the lower bound, so
        // an unscripted spin draws 0 (slot 0, one life) and makes three turns.
        wheel->randomRange = [this](int lo, int hi) {
            if (draws.empty()) {
                return lo;
            }
            const int v = draws.front();
            draws.pop_front();
            // A scripted value must fit the range asked for, which also catches a wrong order of
            // draws: in {99, 3} the 99 would fail as a turn count.
            EXPECT_GE(v, lo);
            EXPECT_LE(v, hi);
            return v;
        };
        return *wheel;
    }
    // An empty handle counts as hidden, and so does an active object under an inactive parent.
    static bool Shown(const engine::Handle<engine::GameObject>& go) {
        return go && go->IsActiveInHierarchy();
    }
    static bool Shown(const engine::Handle<engine::Button>& b) {
        return b && b->GetGameObject().IsActiveInHierarchy();
    }
    static std::string Countdown(PopupLuckyWheel& wheel) { return wheel.txtCountDown->GetText(); }
    // Invoke() runs the listeners directly, so the interactable state has to be checked here
    // first. A failed ASSERT leaves this helper but not the calling test, which carries on.
    static void Click(const engine::Handle<engine::Button>& button) {
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->interactable) << button->GetGameObject().name << " is not interactable";
        button->onClick.Invoke();
    }
    PopupLuckyWheelReward* Reward() { return Panel<PopupLuckyWheelReward>(UI_PANEL::PopupLuckyWheelReward); }

    std::deque<int> draws;
};

TEST_F(LuckyWheel, AFreeSpinTurnsOntoItsSlotPaysAndStartsTheTwoHourCountdown) {
    record->Gold = 40;
    PopupLuckyWheel& wheel = Open();
    EXPECT_TRUE(Shown(wheel.btnFree)) << "a fresh save may spin at once";
    EXPECT_FALSE(Shown(wheel.btnCountDown));
    EXPECT_TRUE(Shown(wheel.btnAds));

    draws = {5, 4}; // slot 1 (5000 gold), four turns
    const DateTime pressed = Now();
    Click(wheel.btnFree);
    EXPECT_TRUE(wheel.IsSpinning());
    // All three buttons are locked during the spin, so neither a second spin nor a close can be
    // started from them.
    for (const auto* b : {&wheel.btnFree, &wheel.btnAds, &wheel.btnClose}) {
        EXPECT_FALSE((*b)->interactable) << (*b)->GetGameObject().name;
    }
    // The cooldown is stamped and saved at the press, before the payout, so the free spin is
    // already spent while the wheel turns.
    EXPECT_EQ(record->TimeLuckyWheel, pressed);
    EXPECT_NE(Saved().find("\"TimeLuckyWheel\":\"" + pressed.ToIsoString()), std::string::npos) << Saved();

    // The wheel really turns, through several full turns, and has not paid yet.
    Run(1.5);
    // The spin ends at 4·360 − 60 = 1380 degrees. A value above 360 and below 1380 halfway shows
    // that the full turns are really played.
    const float midway = wheel.objWheel->LocalRotation();
    EXPECT_GT(midway, 360.0f) << "the whole angle, not the shortest way";
    EXPECT_LT(midway, 1440.0f - 60.0f);
    EXPECT_EQ(record->Gold, 40);
    EXPECT_FALSE(IsOpen(UI_PANEL::PopupLuckyWheelReward));

    // 1.5 + 1.55 = 3.05 s, just past the landing and still inside the half-second pause that
    // follows the payout.
    Run(1.55);
    EXPECT_FLOAT_EQ(wheel.objWheel->LocalRotation(), 4 * 360.0f - 60.0f);
    EXPECT_EQ(record->Gold, 5040);
    EXPECT_EQ(events, (std::vector<std::string>{"gold"}));
    ASSERT_TRUE(IsOpen(UI_PANEL::PopupLuckyWheelReward));
    EXPECT_EQ(Reward()->ShownReward(), PopupLuckyWheelReward::RewardGold);
    EXPECT_EQ(Reward()->txtReawrd->GetText(), "+5000");
    EXPECT_NE(Saved().find("\"Gold\":5040"), std::string::npos);
    EXPECT_TRUE(wheel.IsSpinning()) << "still busy for half a second after the payout";
    EXPECT_EQ(record->QuestDatas.size(), 1u);
    EXPECT_EQ(record->GetQuestData(Vexa_DailyQuest::SpinWheel)->Progress, 1);

    Run(0.5);
    EXPECT_FALSE(wheel.IsSpinning());
    EXPECT_TRUE(wheel.btnAds->interactable);
    EXPECT_TRUE(wheel.btnClose->interactable);
    EXPECT_FALSE(Shown(wheel.btnFree));
    EXPECT_TRUE(Shown(wheel.btnCountDown));
    // About 3.5 s of the 7200 have gone, and the remaining 7196.5 s are shown rounded down.
    EXPECT_EQ(Countdown(wheel), "01:59:56") << "the spin and the pause took 3.5 s";
    Run(1.0);
    EXPECT_EQ(Countdown(wheel), "01:59:55");
    Run(1.0);
    EXPECT_EQ(Countdown(wheel), "01:59:54");
}

TEST_F(LuckyWheel, TheCountdownRunsOnAcrossTimePassingAndEndsWithTheFreeButton) {
    record->TimeLuckyWheel = Now().AddSeconds(-60);
    PopupLuckyWheel& wheel = Open();
    EXPECT_TRUE(Shown(wheel.btnCountDown));
    EXPECT_EQ(Countdown(wheel), "01:59:00");

    // Time passes without frames (the game in the background), then the next tick shows it.
    timeline.Advance(3600 + 1800);
    // 60 + 5400 + 1 = 5461 s have passed, which leaves 1739 s, or 00:28:59. The countdown follows
    // the clock, since counting frames would have missed the jump.
    Run(1.0);
    EXPECT_EQ(Countdown(wheel), "00:28:59");
    // 1680 + 57 = 1737 s bring the elapsed time to 7198 s, and the frames after it to 7199, one
    // second short of the end.
    timeline.Advance(28 * 60 + 57);
    Run(1.0);
    EXPECT_EQ(Countdown(wheel), "00:00:01");
    EXPECT_FALSE(Shown(wheel.btnFree));
    Run(1.0);
    EXPECT_EQ(Countdown(wheel), "00:00:00") << "two hours exactly is not more than two hours";
    EXPECT_FALSE(Shown(wheel.btnFree));
    Run(1.0);
    EXPECT_TRUE(Shown(wheel.btnFree)) << "the free button replaces the countdown in the open popup";
    EXPECT_FALSE(Shown(wheel.btnCountDown));
    EXPECT_TRUE(wheel.btnFree->interactable);
}

TEST_F(LuckyWheel, TheFreeSpinNeedsMoreThanTwoHoursExactly) {
    const DateTime now = Now();
    EXPECT_FALSE(PopupLuckyWheel::IsFreeSpinReady(now.AddSeconds(-7200), now));
    EXPECT_TRUE(PopupLuckyWheel::IsFreeSpinReady(now.AddSeconds(-7201), now));
    // At exactly 7200 s the popup opens on a countdown of zero, and the free button takes over a
    // second later, once the elapsed time is past the limit.
    record->TimeLuckyWheel = now.AddSeconds(-7200);
    PopupLuckyWheel& wheel = Open();
    EXPECT_TRUE(Shown(wheel.btnCountDown));
    EXPECT_EQ(Countdown(wheel), "00:00:00");
    Run(1.0);
    EXPECT_TRUE(Shown(wheel.btnFree));
}

TEST_F(LuckyWheel, ARewardSpinDuringTheCountdownPaysAndKeepsTheSameEnd) {
    // 1800 s used leave 5400 s, or 01:30:00. After the 3.5 s spin 5396.5 s remain, hence 01:29:56
    // below.
    const DateTime lastFree = Now().AddSeconds(-1800);
    record->TimeLuckyWheel = lastFree;
    PopupLuckyWheel& wheel = Open();
    EXPECT_EQ(Countdown(wheel), "01:30:00");
    draws = {99, 3}; // slot 5 (200 gold)
    Click(wheel.btnAds);
    EXPECT_TRUE(wheel.IsSpinning());
    Run(3.5);
    EXPECT_EQ(record->Gold, 200);
    EXPECT_EQ(record->TimeLuckyWheel, lastFree) << "the reward spin leaves the cooldown as it was";
    EXPECT_NE(Saved().find("\"TimeLuckyWheel\":\"" + lastFree.ToIsoString()), std::string::npos);
    EXPECT_TRUE(Shown(wheel.btnCountDown));
    EXPECT_EQ(Countdown(wheel), "01:29:56");
    EXPECT_FALSE(wheel.IsSpinning());
}

TEST_F(LuckyWheel, EachSlotPaysItsReward) {
    struct Case {
        int draw;
        int gold;
        int lives;
        int icon;
        const char* text;
        std::vector<std::string> events;
    };
    // The draws sit on the edges of the slots' bands: 1 and 70 are the first of slots 1 and 5,
    // while 24, 44 and 69 are the last of slots 2, 3 and 4. The life row expects a gold event as
    // well, although its gold stays at 0.
    const Case cases[] = {
        {0, 0, 4, PopupLuckyWheelReward::RewardLife, "+1", {"life", "gold"}},
        {1, 5000, 3, PopupLuckyWheelReward::RewardGold, "+5000", {"gold"}},
        {24, 2000, 3, PopupLuckyWheelReward::RewardGold, "+2000", {"gold"}},
        {44, 1000, 3, PopupLuckyWheelReward::RewardGold, "+1000", {"gold"}},
        {69, 500, 3, PopupLuckyWheelReward::RewardGold, "+500", {"gold"}},
        {70, 200, 3, PopupLuckyWheelReward::RewardGold, "+200", {"gold"}},
    };
    PopupLuckyWheel& wheel = Open();
    for (const Case& c : cases) {
        // The same open wheel serves all the cases, so the record and the events are reset to keep
        // one payout out of the next comparison.
        record->Gold = 0;
        record->LifeCount = 3;
        events.clear();
        draws = {c.draw, 5};
        // The reward button can be used again at once, whereas the free one would be gone after
        // the first case.
        Click(wheel.btnAds);
        // 3.6 s cover the spin and its pause, so the buttons are interactable again for the next
        // case.
        Run(3.6);
        EXPECT_EQ(record->Gold, c.gold) << "draw " << c.draw;
        EXPECT_EQ(record->LifeCount, c.lives) << "draw " << c.draw;
        EXPECT_EQ(events, c.events) << "draw " << c.draw;
        ASSERT_TRUE(IsOpen(UI_PANEL::PopupLuckyWheelReward));
        EXPECT_EQ(Reward()->ShownReward(), c.icon);
        EXPECT_EQ(Reward()->txtReawrd->GetText(), c.text);
        EXPECT_FALSE(Reward()->obj2Reward->IsActiveSelf());
        // The angle plus 60 degrees per slot must be a whole number of turns: slot 1 after five
        // turns rests at 1740, and 1740 + 60 = 1800 = 5·360.
        EXPECT_NEAR(std::fmod(wheel.objWheel->LocalRotation() + 60.0f * wheel.LastSlot(), 360.0f), 0, 1e-3);
        // Closed before the next case, so that IsOpen() there reports a newly shown popup and not
        // this one.
        Reward()->Close();
        Run(0.3);
    }
}

TEST_F(LuckyWheel, PayoutsStopAtTheLimitsInsteadOfWrapping) {
    constexpr int Max = std::numeric_limits<int>::max();
    struct Case {
        int draw, gold, lives, goldAfter, livesAfter;
    } const cases[] = {
        {1, 2147483000, 3, Max, 3}, // 5000 more would wrap to -2147481296
        {1, Max, 3, Max, 3},        // already full
        {70, Max - 200, 3, Max, 3}, // exactly to the limit
        {0, 10, SaveLimits::MaxLifeCount, 10, SaveLimits::MaxLifeCount}, // the most lives granted
        {0, 10, SaveLimits::MaxLifeCount - 1, 10, SaveLimits::MaxLifeCount},
    };
    PopupLuckyWheel& wheel = Open();
    for (const Case& c : cases) {
        // Gold and lives are both set and both compared, so a payout that reached its limit must
        // also leave the other value alone.
        record->Gold = c.gold;
        record->LifeCount = c.lives;
        draws = {c.draw, 3};
        Click(wheel.btnAds);
        Run(3.6);
        EXPECT_EQ(record->Gold, c.goldAfter) << "draw " << c.draw << " from " << c.gold;
        EXPECT_EQ(record->LifeCount, c.livesAfter) << "draw " << c.draw;
        // The comma after the number makes the match exact: without it, a search for 10 would also
        // accept a saved 100.
        EXPECT_NE(Saved().find("\"Gold\":" + std::to_string(c.goldAfter) + ","), std::string::npos)
            << Saved();
        Reward()->Close();
        Run(0.3);
    }
}

TEST_F(LuckyWheel, ClosingReopensTheLivesPopupOnlyWhenOpenedFromIt) {
    int livesShown = 0;
    MetaRoutes::Current().showBuyLife = [&livesShown] { ++livesShown; };
    PopupLuckyWheel& wheel = Open(true);
    draws = {50, 3};
    Click(wheel.btnAds);
    // This close comes in mid-spin and must do nothing. The final count of 1 also shows that it
    // did not bring up the lives popup early.
    wheel.Close();
    EXPECT_TRUE(IsOpen(UI_PANEL::PopupLuckyWheel)) << "no closing before the payout";
    Run(3.6);
    Click(wheel.btnClose);
    Run(0.5);
    EXPECT_FALSE(IsOpen(UI_PANEL::PopupLuckyWheel));
    EXPECT_EQ(livesShown, 1);

    // Opening with false must not inherit the true from the first opening, or the count would rise
    // to 2 on closing.
    Open(false);
    Panel<PopupLuckyWheel>(UI_PANEL::PopupLuckyWheel)->Close();
    EXPECT_EQ(livesShown, 1) << "opened from the main screen, nothing comes back";
}

TEST_F(LuckyWheel, EverySpinReplacesTheReminderWhileNotificationsAreOn) {
    std::vector<std::pair<PushNotificationType, int>> scheduled;
    std::vector<int> cancelled;
    // The ids handed out are 40 and then 41, so the checks below can tell which reminder was
    // cancelled and which was kept.
    int nextId = 40;
    ProgressHooks::Current().scheduleNotification = [&](PushNotificationType type, const std::string& text,
                                                        int s) {
        EXPECT_EQ(text, "Lucky wheel is ready now! It's your turn!");
        scheduled.emplace_back(type, s);
        return nextId++;
    };
    // These hooks are shared and capture locals of this test by reference; the fixture's SetUp
    // resets both sets before the next test.
    ProgressHooks::Current().cancelNotification = [&](int id) { cancelled.push_back(id); };
    int badges = 0;
    MetaRoutes::Current().updateMainScreenNotification = [&badges] { ++badges; };

    PopupLuckyWheel& wheel = Open();
    Click(wheel.btnAds);
    Run(3.6);
    EXPECT_TRUE(scheduled.empty()) << "notifications are off";
    // The badges are refreshed after a payout even with notifications off.
    EXPECT_EQ(badges, 1);

    record->EnablePN = true;
    Click(wheel.btnAds);
    Run(3.6);
    // The free button is still there, because the two reward spins did not start the cooldown.
    Click(wheel.btnFree);
    Run(3.6);
    EXPECT_EQ(scheduled,
              (std::vector<std::pair<PushNotificationType, int>>{{PushNotificationType::LUCKY_WHEEL, 7200},
                                                                 {PushNotificationType::LUCKY_WHEEL, 7200}}));
    // The first reminder had no predecessor to cancel. The second cancels 40, and its own id 41 is
    // the one left in the record.
    EXPECT_EQ(cancelled, std::vector<int>{40});
    ASSERT_NE(record->AndroidPNIndexes.Find(PushNotificationType::LUCKY_WHEEL), nullptr);
    EXPECT_EQ(*record->AndroidPNIndexes.Find(PushNotificationType::LUCKY_WHEEL), 41);
    EXPECT_EQ(badges, 3);
}

TEST_F(LuckyWheel, TheRewardPopupShowsTheExtraPartOnlyWhenAsked) {
    PopupLuckyWheelReward::Show(PopupLuckyWheelReward::RewardGold, 10000, true);
    PopupLuckyWheelReward* reward = Reward();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->txtReawrd->GetText(), "+10000");
    EXPECT_TRUE(reward->obj2Reward->IsActiveSelf());
    EXPECT_TRUE(reward->sprReward[1]->IsActiveSelf());
    EXPECT_FALSE(reward->sprReward[0]->IsActiveSelf());
    // Shown again without a close in between. The checks go through the old pointer, so they need
    // the second call to refill the same panel and to switch off the gold icon and the extra part.
    PopupLuckyWheelReward::Show(PopupLuckyWheelReward::RewardLife, 1, false);
    EXPECT_FALSE(reward->obj2Reward->IsActiveSelf());
    EXPECT_TRUE(reward->sprReward[0]->IsActiveSelf());
    EXPECT_EQ(reward->txtReawrd->GetText(), "+1");
}

} // namespace
} // namespace game
