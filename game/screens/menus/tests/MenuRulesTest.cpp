/*
 * Pins down the menu rules that can be checked without building a panel: stepping the free-play
 * difficulty, ordering the top hits, and deciding when the main screen's badges show. Each test
 * calls a static function with hand-made data, and the badge tests that depend on time pass in
 * `now`, so no clock is read.
 */
#include "game/content/SongConfig.h"
#include "game/progress/GameData.h"
#include "game/screens/menus/FreePlayItem.h"
#include "game/screens/menus/FreePlayScreen.h"
#include "game/screens/menus/MainScreen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace game {
namespace {

TEST(FreePlayItemTest, DifficultyStepsWrapBothWays) {
    struct Case {
        Difficult from;
        int step;
        Difficult to;
    };
    const Case cases[] = {{Difficult::EASY, -1, Difficult::HARD},   {Difficult::EASY, 1, Difficult::NORMAL},
                          {Difficult::NORMAL, 1, Difficult::HARD},  {Difficult::HARD, 1, Difficult::EASY},
                          {Difficult::HARD, -1, Difficult::NORMAL}, {Difficult::NORMAL, -1, Difficult::EASY}};
    for (const Case& c : cases) {
        EXPECT_EQ(FreePlayItem::StepDiff(c.from, c.step), c.to) << ToString(c.from) << " " << c.step;
    }
}

TEST(FreePlayScreenTest, TopHitsSortByHotIndexKeepingCatalogueOrderOnTies) {
    // Lower indices come first, negative ones included. Songs 1 and 5 share -1 and songs 2 and 4
    // share 0, so an unstable sort could swap either pair and fail.
    const int hot[] = {5, -1, 0, -3, 0, -1};
    std::vector<SongConfig> songs(std::size(hot));
    std::vector<const SongConfig*> list;
    for (std::size_t i = 0; i < songs.size(); ++i) {
        songs[i].ID = static_cast<Vexa_Song>(i);
        songs[i].HotIndex = hot[i];
        // The pointers stay valid because `songs` got its full size up front and does not grow
        // here.
        list.push_back(&songs[i]);
    }
    std::vector<int> order;
    for (const SongConfig* s : FreePlayScreen::SortHot(list)) {
        order.push_back(static_cast<int>(s->ID));
    }
    EXPECT_EQ(order, (std::vector<int>{3, 1, 5, 2, 4, 0}));
}

DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    const std::chrono::sys_days d = std::chrono::year{year} / month / day;
    return DateTime::FromTimePoint(d + std::chrono::hours(hour) + std::chrono::minutes(minute) +
                                   std::chrono::seconds(second));
}

TEST(MainScreenTest, LuckyBadgeAfterMoreThanTwoHours) {
    GameData data;
    const DateTime now = At(2025, 6, 1, 12);
    EXPECT_TRUE(MainScreen::ShowsLucky(data, now)) << "a fresh record has never spun";
    data.TimeLuckyWheel = At(2025, 6, 1, 10);
    // The limit is strict: 10:00 to 12:00 is exactly two hours and does not count. One second
    // more, from 09:59:59, does.
    EXPECT_FALSE(MainScreen::ShowsLucky(data, now)) << "exactly two hours ago";
    data.TimeLuckyWheel = At(2025, 6, 1, 9, 59, 59);
    EXPECT_TRUE(MainScreen::ShowsLucky(data, now));
}

TEST(MainScreenTest, LoginBadgeComparesTheDayOfTheYearOnly) {
    GameData data;
    EXPECT_FALSE(MainScreen::ShowsLogin(data, At(2025, 1, 1, 8))) << "the default date is 1 January";
    EXPECT_TRUE(MainScreen::ShowsLogin(data, At(2025, 1, 2, 8)));
    data.TimeClaimDailyReward = At(2024, 1, 5, 20);
    EXPECT_FALSE(MainScreen::ShowsLogin(data, At(2025, 1, 5, 7))) << "same day of the year, a year later";
    // Only four hours have passed since 20:00, but midnight has gone by, so no full 24 hours are
    // needed.
    EXPECT_TRUE(MainScreen::ShowsLogin(data, At(2024, 1, 6, 0)));
}

TEST(MainScreenTest, QuestBadgeWhileARewardWaits) {
    GameData data;
    EXPECT_FALSE(MainScreen::ShowsQuest(data));
    // The quest still in progress comes first, so the check has to look past the first entry to
    // find the finished one.
    data.QuestDatas.push_back(QuestData{});
    data.QuestDatas.back().Status = QuestStatus::DOING;
    data.QuestDatas.push_back(QuestData{});
    data.QuestDatas.back().Status = QuestStatus::DONE;
    EXPECT_TRUE(MainScreen::ShowsQuest(data));
    // This leaves one quest DOING and one CLAIMED, which shows that neither status raises the
    // badge.
    data.QuestDatas.back().Status = QuestStatus::CLAIMED;
    EXPECT_FALSE(MainScreen::ShowsQuest(data));
}

} // namespace
} // namespace game
