// The daily reward popup made from its template, claimed day after day on the unbiased clock.
#include "game/screens/meta/dailyreward/PopupDailyReward.h"
#include "game/core/EventGlobalManager.h"
#include "game/progress/GameManager.h"
#include "game/progress/ProgressHooks.h"
#include "game/progress/SaveLimits.h"
#include "game/screens/meta/MetaRoutes.h"
#include "game/screens/meta/dailyreward/DailyRewardItem.h"
#include "game/screens/meta/dailyreward/RegisterDailyRewardComponents.h"
#include "game/ui/GUIManager.h"
#include "game/ui/PopupWarning.h"
#include "game/ui/RegisterUiComponents.h"
#include "game/ui/tweener/RegisterTweenerComponents.h"

#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SimulatedClocks.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace game {
namespace {

// Seconds, the unit in which the tests move the timeline (the midnight test likewise multiplies
// its hours by 3600).
constexpr double Day = 86400;

// One call of the showDailyReward route as the fixture records it. The defaulted comparison covers
// all three fields, so a single EXPECT_EQ checks type, amount and the flag for an extra life.
struct Reward {
    int type, count;
    bool second;
    bool operator==(const Reward&) const = default;
};

// Runs the real popup against a headless platform, a simulated timeline and a temporary save
// directory. A claim can be watched from four sides: the record, the saved text, the recorded
// route calls and the event counters.
class DailyReward : public ::testing::Test {
protected:
    // Noon UTC on 10 March 2026; the hour steps of the midnight test are counted from this
    // instant.
    DailyReward()
        : timeline(std::chrono::sys_days{std::chrono::year{2026} / 3 / 10} + std::chrono::hours(12)) {}

    // The order matters: the platform comes first because Now() and the save are read through it,
    // and the components are registered before the templates that name them are loaded.
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "lanefire-reward-XXXXXX").string();
        // mkdtemp replaces the X's in place, which is why the pattern is a writable string;
        // afterwards it holds the name of the directory made.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        engine::Platform::Install(engine::Platform::CreateHeadless(dir, timeline));
        // Hooks and routes are process-wide, so whatever an earlier test installed is dropped
        // before this fixture sets its own.
        ProgressHooks::Current() = {};
        MetaRoutes::Current() = {};
        MetaRoutes::Current().showDailyReward = [this](int type, int count, bool second) {
            rewards.push_back({type, count, second});
        };
        MetaRoutes::Current().updateMainScreenNotification = [this] { ++badgeRefreshes; };

        RegisterUiComponents();
        RegisterTweenerComponents();
        RegisterDailyRewardComponents();
        world.CreateScene("Gameplay");
        manager = &world.CreateObject("Progress").AddComponent<GameManager>();
        // The manager is disabled; the midnight test calls RefreshNewDay on it by hand, at the
        // moments it chooses.
        manager->SetEnabled(false);
        manager->Data.emplace();
        // A new player: the last claim lies a day back, as the start-up makes it.
        Record().TimeClaimDailyReward = Now().AddDays(-1);
        // LoadTemplates reports its errors as one text. Only an error that names this popup's
        // panel fails the setup; those of other panels are let through.
        const std::string errors =
            Singleton<GUIManager>::Instance()->LoadTemplates(LANEFIRE_SOURCE_DIR "/assets");
        EXPECT_EQ(errors.find("panels/PopupDailyReward"), std::string::npos) << errors;
        EventGlobalManager& hub = *Singleton<EventGlobalManager>::Instance();
        hub.OnUpdateGold.AddListener(this, [this] { ++goldEvents; });
        hub.OnUpdateLife.AddListener(this, [this] { ++lifeEvents; });
    }

    // The routes hold lambdas that capture this fixture, so they are cleared before it is
    // destroyed. The error_code overload keeps a failed removal of the directory from throwing.
    void TearDown() override {
        MetaRoutes::Current() = {};
        engine::Platform::Install(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // Reads the unbiased clock, so the result follows timeline.Advance but not ShiftDevice.
    static DateTime Now() { return DateTime::FromTimePoint(engine::Platform::Get().Unbiased().Now()); }
    GameData& Record() { return *manager->Data; }
    // Steps the world at 60 frames a second. Adding a half before the cast rounds to the nearest
    // frame instead of cutting off: 0.4 s gives 24 steps, 2.2 s gives 132.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
            world.Step(1.0 / 60.0);
        }
    }
    // Lets 24 frames pass after Show before the popup is used. Showing a popup that is still open
    // does not run its Init again, so tests that reopen without closing call Init themselves.
    PopupDailyReward& Open() {
        PopupDailyReward::Show();
        Run(0.4f);
        auto* popup = dynamic_cast<PopupDailyReward*>(
            Singleton<GUIManager>::Instance()->GetPanel(UI_PANEL::PopupDailyReward));
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
    // Goes through the close button's own handler, then gives the popup 24 frames to go away.
    void Close(PopupDailyReward& popup) {
        popup.CloseButton->onClick.Invoke();
        Run(0.4f);
    }
    DailyRewardItem& Tile(PopupDailyReward& popup, int i) {
        return *popup.lsRewardItem[static_cast<std::size_t>(i)];
    }
    // Presses the tile's claim button, as a tap on it would.
    void Tap(PopupDailyReward& popup, int i) { Tile(popup, i).btnClaim->onClick.Invoke(); }
    // A missing object counts as hidden.
    static bool Shown(engine::GameObject* go) { return go && go->IsActiveSelf(); }
    // Index of the highlighted tile, or -1 when there is none. A second highlight is reported as a
    // failure but does not stop the loop, so the last one found is returned.
    int Highlighted(PopupDailyReward& popup) {
        int found = -1;
        for (int i = 0; i < 7; ++i) {
            if (Shown(Tile(popup, i).objActive.Get())) {
                EXPECT_EQ(found, -1) << "one highlight at most";
                found = i;
            }
        }
        return found;
    }
    // Counts the marks without looking at which tiles carry them.
    int ClaimedMarks(PopupDailyReward& popup) {
        int marks = 0;
        for (int i = 0; i < 7; ++i) {
            marks += Shown(Tile(popup, i).objClaimed.Get()) ? 1 : 0;
        }
        return marks;
    }
    // Text of the warning if it is the top popup and active, otherwise empty; a warning that lies
    // under another popup therefore reads as no notice.
    std::string Notice() {
        UIPanel* top = Singleton<GUIManager>::Instance()->GetTopPopup();
        auto* warning = dynamic_cast<PopupWarning*>(top);
        return warning && warning->GetGameObject().IsActiveSelf() ? warning->MessageText->GetText() : "";
    }
    // The raw saved text, empty while nothing has been saved. Tests search it for fragments such
    // as "DailyRewardCount":3 rather than parse it.
    std::string Saved() const { return engine::Platform::Get().Prefs().GetString("GameData").value_or(""); }

    engine::SimulatedTimeline timeline;
    std::filesystem::path dir;
    engine::World world;
    GameManager* manager = nullptr;
    std::vector<Reward> rewards;
    int badgeRefreshes = 0;
    int goldEvents = 0;
    int lifeEvents = 0;
};

// With a claim count of 0 the next position is 0, so the first tile is highlighted and no tile is
// marked as claimed.
TEST_F(DailyReward, ANewPlayerSeesTheFirstWeekWithDayOneReady) {
    PopupDailyReward& popup = Open();
    EXPECT_TRUE(popup.canClaim);
    const char* amounts[] = {"1000", "1", "2000", "3000", "4000", "5000", "10000"};
    for (int i = 0; i < 7; ++i) {
        DailyRewardItem& tile = Tile(popup, i);
        EXPECT_EQ(tile.txtDay->GetText(), "Day " + std::to_string(i + 1));
        EXPECT_EQ(tile.txtReward->GetText(), amounts[i]);
        // Only index 1 (day 2) carries the life icon. Day 7 keeps the gold icon and shows its
        // extra life through objRewardLifeDay7. The icon is recognised by the colour of its
        // sprReward entry.
        const int icon = i == 1 ? DailyRewardItem::LifeIcon : DailyRewardItem::GoldIcon;
        EXPECT_EQ(tile.imgReward->GetColor(), tile.sprReward[static_cast<std::size_t>(icon)].color)
            << "tile " << i;
    }
    EXPECT_TRUE(Shown(popup.objRewardLifeDay7.Get()));
    EXPECT_EQ(Highlighted(popup), 0);
    EXPECT_EQ(ClaimedMarks(popup), 0);
}

// Claim n (from 0), made on its own day: what it pays.
struct Claim {
    // Gold and lives are the changes expected in the record; `announced` is what the route must
    // receive. They differ on day 7, where the life is told only by the flag beside the gold.
    int gold, lives;
    Reward announced;
};
constexpr int Life = ProgressHooks::RewardLife;
constexpr int Gold = ProgressHooks::RewardGold;
// Entries 0 to 6 are the fixed first week, entries 7 to 13 the second week, which pays 1000 × (n
// mod 7 + 1): n = 9 gives 3000.
const Claim TwoWeeks[] = {
    {1000, 0, {Gold, 1000, false}},  {0, 1, {Life, 1, false}},       {2000, 0, {Gold, 2000, false}},
    {3000, 0, {Gold, 3000, false}},  {4000, 0, {Gold, 4000, false}}, {5000, 0, {Gold, 5000, false}},
    {10000, 1, {Gold, 10000, true}}, {1000, 0, {Gold, 1000, false}}, {2000, 0, {Gold, 2000, false}},
    {3000, 0, {Gold, 3000, false}},  {4000, 0, {Gold, 4000, false}}, {5000, 0, {Gold, 5000, false}},
    {6000, 0, {Gold, 6000, false}},  {7000, 0, {Gold, 7000, false}},
};

// Each round opens the popup, claims, tries again on the same day, closes, and moves the clock one
// day on. The record carries over between rounds, so claim n starts with a count of n.
TEST_F(DailyReward, FourteenDaysPayTheFirstWeekTableThenRisingGoldAndRefuseASecondClaimADay) {
    for (int n = 0; n < 14; ++n) {
        SCOPED_TRACE("claim " + std::to_string(n));
        const Claim& c = TwoWeeks[n];
        PopupDailyReward& popup = Open();
        const int p = n % 7;
        ASSERT_TRUE(popup.canClaim);
        EXPECT_EQ(Highlighted(popup), p);
        EXPECT_EQ(ClaimedMarks(popup), p);
        // The integer division comes first and rounds down to whole weeks: for n = 9 it gives 9 /
        // 7 × 7 + 1 = 8, so the row starts at "Day 8".
        EXPECT_EQ(Tile(popup, 0).txtDay->GetText(), "Day " + std::to_string(n / 7 * 7 + 1));
        EXPECT_EQ(Shown(popup.objRewardLifeDay7.Get()), n < 7);
        if (n >= 7) {
            EXPECT_EQ(Tile(popup, p).txtReward->GetText(), std::to_string(1000 * (p + 1)));
        }

        // Totals from before the claim, so that the checks below compare only what this one claim
        // changed.
        const int gold = Record().Gold, lives = Record().LifeCount, golds = goldEvents, lifes = lifeEvents;
        Tap(popup, (p + 1) % 7); // another tile's button is not wired
        EXPECT_EQ(Record().DailyRewardCount, n);
        Tap(popup, p);
        EXPECT_EQ(Record().DailyRewardCount, n + 1);
        EXPECT_EQ(Record().Gold - gold, c.gold);
        EXPECT_EQ(Record().LifeCount - lives, c.lives);
        // An event is raised only for what was paid: day 2 raises the life event alone, day 7
        // raises both.
        EXPECT_EQ(goldEvents - golds, c.gold > 0 ? 1 : 0);
        EXPECT_EQ(lifeEvents - lifes, c.lives);
        ASSERT_EQ(rewards.size(), static_cast<std::size_t>(n + 1));
        EXPECT_EQ(rewards.back(), c.announced);
        EXPECT_EQ(badgeRefreshes, n + 1);
        EXPECT_NE(Saved().find("\"DailyRewardCount\":" + std::to_string(n + 1)), std::string::npos)
            << "saved at once";

        // The same day again: refused with the notice, nothing paid.
        EXPECT_FALSE(popup.canClaim);
        EXPECT_EQ(Highlighted(popup), -1);
        // The count has moved on, so the next tile is now the wired one although its reward is not
        // due; the tap reaches the claim code and is refused there. After day 7 that tile is index
        // 0 again.
        Tap(popup, (p + 1) % 7);
        EXPECT_EQ(Notice(), "Please comeback tomorrow!");
        EXPECT_EQ(Record().DailyRewardCount, n + 1);
        EXPECT_EQ(rewards.size(), static_cast<std::size_t>(n + 1));
        // After the seventh claim the count is 7 and 7 mod 7 is 0, so the marks are gone, yet the
        // labels and the extra life still belong to the first week until the next day comes.
        if (n == 6) {
            EXPECT_EQ(Tile(popup, 0).txtDay->GetText(), "Day 1")
                << "the finished week stays in view that day";
            EXPECT_EQ(ClaimedMarks(popup), 0);
            EXPECT_TRUE(Shown(popup.objRewardLifeDay7.Get()));
        }
        Close(popup);
        Run(2.2f); // the notice closes itself
        timeline.Advance(Day);
    }
    // 25000 from the first week and 28000 from the second, on a purse that started empty; the
    // lives are the 3 of a new record plus those of day 2 and day 7.
    EXPECT_EQ(Record().Gold, 1000 + 2000 + 3000 + 4000 + 5000 + 10000 + 28000);
    EXPECT_EQ(Record().LifeCount, 3 + 2);
}

// ShiftDevice moves the device clock alone, while Advance lets real time pass for the unbiased
// clock too.
TEST_F(DailyReward, OnlyTheUnbiasedClockCountsNotTheDeviceClock) {
    Tap(Open(), 0);
    timeline.ShiftDevice(Day);
    PopupDailyReward& popup = Open();
    // The popup was not closed after the claim, so showing it again need not recompute anything;
    // Init does.
    popup.Init();
    EXPECT_FALSE(popup.canClaim) << "moving the device clock on a day claims nothing";
    timeline.Advance(Day);
    popup.Init();
    EXPECT_TRUE(popup.canClaim);
}

TEST_F(DailyReward, TheSkipButtonMakesTheNextRewardClaimableAtOnce) {
    PopupDailyReward& popup = Open();
    Tap(popup, 0);
    ASSERT_FALSE(popup.canClaim);
    popup.skipButton->onClick.Invoke();
    EXPECT_TRUE(popup.canClaim);
    EXPECT_EQ(Highlighted(popup), 1);
    // No simulated time passes between the skip and this check, so the stored instant can be
    // predicted exactly: one day before now.
    EXPECT_NE(Saved().find("\"TimeClaimDailyReward\":\"" + Now().AddDays(-1).ToIsoString()),
              std::string::npos)
        << Saved();
    Tap(popup, 1);
    EXPECT_EQ(Record().DailyRewardCount, 2);
    // 3 lives at the start plus the one that day 2 pays.
    EXPECT_EQ(Record().LifeCount, 4) << "skips and claims pay several days in a row";
}

// Each case sets the record close to a limit and makes one claim. The amount that does not fit is
// dropped, but the claim still counts and is saved.
TEST_F(DailyReward, ClaimsStopAtTheLimitsInsteadOfWrapping) {
    constexpr int Max = std::numeric_limits<int>::max();
    struct Case {
        // The count before the claim chooses the reward: 6 is day 7 of the first week, and 13 is
        // day 7 of the second. The largest 32-bit int, 2147483647, leaves 1 when divided by 7,
        // hence day 2 of a later week and 2000 gold.
        const char* what;
        int count, gold, lives;
        int countAfter, goldAfter, livesAfter;
    } const cases[] = {
        {"day 7 pays 10000 and a life into a full purse", 6, Max - 5, SaveLimits::MaxLifeCount, 7, Max,
         SaveLimits::MaxLifeCount},
        {"a later week pays into a full purse", 13, Max, 3, 14, Max, 3},
        {"day 2's life at the most lives", 1, 0, SaveLimits::MaxLifeCount, 2, 0, SaveLimits::MaxLifeCount},
        {"the count itself at its limit still claims (day 2 of a later week)", Max, 0, 3, Max, 2000, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Record().DailyRewardCount = c.count;
        Record().Gold = c.gold;
        Record().LifeCount = c.lives;
        // Puts the last claim a day back in every case, because the claim of the case before was
        // made today.
        Record().TimeClaimDailyReward = Now().AddDays(-1);
        PopupDailyReward& popup = Open();
        popup.Init();
        ASSERT_TRUE(popup.canClaim);
        Tap(popup, popup.indexClaimed);
        EXPECT_EQ(Record().DailyRewardCount, c.countAfter);
        EXPECT_EQ(Record().Gold, c.goldAfter);
        EXPECT_EQ(Record().LifeCount, c.livesAfter);
        // The comma in the search text ends the number, so 2000 cannot match a longer value such
        // as 20000.
        EXPECT_NE(Saved().find("\"Gold\":" + std::to_string(c.goldAfter) + ","), std::string::npos);
        Close(popup);
    }
}

// Sets TZ for the life of the object, as a player in that zone would have it.
class TimeZone {
public:
    // The old value is copied into a string because the pointer from getenv may not outlive the
    // setenv that follows. tzset makes the C library read the new zone.
    explicit TimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            previous = old;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // A variable that was not set before is removed again rather than left empty, since the two
    // can mean different zones.
    ~TimeZone() {
        if (previous) {
            ::setenv("TZ", previous->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    // Not copyable: a second object would restore the environment a second time, at the wrong
    // moment.
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    std::optional<std::string> previous;
};

// Checks the reward against LastDayLogin, which RefreshNewDay updates, half an hour before and
// half an hour after midnight in a zone behind UTC and one ahead of it.
TEST_F(DailyReward, TheRewardAndTheQuestsTurnTogetherAtLocalMidnight) {
    // The clocks start at 12:00 UTC on 10 March 2026: 05:00 in Los Angeles (PDT, UTC-7) and
    // 21:00 in Tokyo (UTC+9). Each step: hours on, then whether a new local day has begun.
    struct Step {
        double hours;
        bool newDay;
        const char* what;
    };
    struct Zone {
        const char* tz;
        std::vector<Step> steps;
        // Los Angeles uses 18.5 + 1 hours, and 4.5 more make a full 24, so Tokyo also starts at
        // noon UTC. Tokyo is last and needs no filler.
        double hoursToNextNoonUtc; // where the next zone starts
    };
    const Zone zones[] = {
        {"America/Los_Angeles",
         {{18.5, false, "23:30 local, 06:30 UTC of the next day: still today here"},
          {1.0, true, "00:30 local: a new day"}},
         4.5},
        {"Asia/Tokyo",
         {{2.5, false, "23:30 local"},
          {1.0, true, "00:30 local, still 15:30 UTC of the same UTC day: a new day here"}},
         0},
    };
    for (const Zone& zone : zones) {
        SCOPED_TRACE(zone.tz);
        // Lives for one round of the loop, so the previous zone is back before the next one is
        // set.
        TimeZone tz(zone.tz);
        PopupDailyReward& popup = Open();
        popup.Init();
        // In the first zone a reward is waiting and is claimed here. The second zone starts with
        // it already claimed: the last claim, at 07:30 UTC, was 16:30 in Tokyo on the same local
        // day.
        if (popup.canClaim) {
            Tap(popup, popup.indexClaimed);
        }
        ASSERT_FALSE(popup.canClaim);
        manager->RefreshNewDay();
        // The quest day before any step; each step is compared with the one before it, so a change
        // shows exactly once.
        int questDay = Record().LastDayLogin;
        for (const Step& step : zone.steps) {
            SCOPED_TRACE(step.what);
            timeline.Advance(step.hours * 3600);
            popup.Init();
            manager->RefreshNewDay();
            EXPECT_EQ(popup.canClaim, step.newDay);
            EXPECT_EQ(Record().LastDayLogin != questDay, step.newDay) << "the quests turn at the same moment";
            questDay = Record().LastDayLogin;
        }
        Tap(popup, popup.indexClaimed);
        Close(popup);
        timeline.Advance(zone.hoursToNextNoonUtc * 3600);
    }
}

// Calls IsNewDay directly, without a popup or a record.
TEST(DailyRewardDay, OnlyTheDayOfTheYearIsCompared) {
    auto at = [](int y, unsigned m, unsigned d) {
        return DateTime::FromTimePoint(std::chrono::sys_days{std::chrono::year{y} / m / d} +
                                       std::chrono::hours(9));
    };
    // 10 March is day 69 in both 2025 and 2026, so a full year between them does not count as a
    // new day. MinValue behaves as day 1 of the year: 1 January is not new against it, 2 January
    // is.
    struct Case {
        DateTime last, now;
        bool newDay;
    } cases[] = {
        {at(2025, 12, 31), at(2026, 1, 1), true},
        {at(2026, 1, 1), at(2026, 1, 1).AddSeconds(3600), false},
        {at(2025, 3, 10), at(2026, 3, 10), false},
        {at(2026, 3, 10), at(2026, 3, 11), true},
        {DateTime::MinValue(), at(2026, 1, 1), false},
        {DateTime::MinValue(), at(2026, 1, 2), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PopupDailyReward::IsNewDay(c.now, c.last), c.newDay)
            << c.last.ToIsoString() << " → " << c.now.ToIsoString();
    }
}

} // namespace
} // namespace game
