/*
 * Pins the scoring and result rules with hand-worked numbers. The tally tests feed points, moves
 * and misses to a fresh MatchTally in a set order, since its score, hearts and goals carry over
 * from call to call. The win rule tests pass the record or the catalogue in as arguments; those
 * that need songs and weeks run on a small catalogue that the fixture builds anew for each test.
 */
#include "game/content/ConfigManager.h"
#include "game/gameplay/panels/MatchTally.h"
#include "game/gameplay/panels/WinRules.h"
#include "game/progress/GameData.h"

#include "engine/object/World.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(MatchTally, ScoreNeverGoesBelowZeroAndTheTutorialNeverLosesPoints) {
    MatchTally t;
    t.AddScore(1000, false);
    t.AddScore(MatchTally::MissPoints, false);
    EXPECT_EQ(t.score, 0);
    // The floor applies to the score alone: scoreOld still holds the value from before the miss.
    EXPECT_EQ(t.scoreOld, 1000);

    MatchTally tutorial;
    tutorial.AddScore(1000, true);
    EXPECT_FALSE(tutorial.AddScore(MatchTally::MissPoints, true));
    EXPECT_EQ(tutorial.score, 1000);
}

TEST(MatchTally, TheLastHeartLosesOnceUntilTheHeartsAreRefilled) {
    MatchTally t;
    t.Refill(3);
    EXPECT_FALSE(t.LoseHeart());
    EXPECT_FALSE(t.LoseHeart());
    // Only the call that takes the last heart returns true, so a caller can start the defeat on
    // that result; isLose then stays set until Refill.
    EXPECT_TRUE(t.LoseHeart());
    EXPECT_FALSE(t.LoseHeart()) << "a further miss in the same frame must not lose again";
    EXPECT_TRUE(t.isLose);
    t.Refill(4);
    EXPECT_FALSE(t.isLose);
    EXPECT_EQ(t.heart, 4);
}

TEST(MatchTally, EndlessGoalsRaiseTheOutfitAtAThirdAndTwoThirdsOnly) {
    MatchTally t;
    t.SetMaxScore(10, true);
    // Whole-number thirds of 10: 10 / 3 is 3, 20 / 3 is 6, and the last goal is the maximum
    // itself.
    EXPECT_EQ(t.endlessGoal, (std::vector<int>{3, 6, 10}));
    std::vector<int> raisedAt;
    // Runs two moves past the maximum, to show that neither the last goal at 10 nor a move beyond
    // it raises the outfit.
    for (int i = 1; i <= 12; ++i) {
        if (t.AddMove(true)) {
            raisedAt.push_back(t.move);
        }
    }
    EXPECT_EQ(raisedAt, (std::vector<int>{3, 6}));

    MatchTally free;
    free.SetMaxScore(10, false);
    EXPECT_EQ(free.endlessGoal.size(), 4u) << "only endless mode replaces the goals";
}

TEST(MatchTally, PerfectRatioCountsOnlyPerfectHits) {
    MatchTally t;
    t.SetMaxScore(10, false);
    const int points[] = {500, 250, 500, 30, 500, 250, 500, -3000, 500, 250};
    for (int p : points) {
        t.AddScore(p, false);
    }
    // Five of the ten entries are 500, so the ratio is 5 / 10; the 250s, the hold tick and the
    // miss add nothing to it.
    EXPECT_FLOAT_EQ(t.PerfectRatio(), 0.5f);
    EXPECT_EQ(MatchTally::GradeOf(30), -1) << "a hold tick shows no grade";
    EXPECT_EQ(MatchTally::GradeOf(500), 2);
    EXPECT_EQ(MatchTally::GradeOf(250), 1);
    EXPECT_EQ(MatchTally::GradeOf(-3000), 0);
}

TEST(WinRules, RankThresholds) {
    // Each threshold belongs to the higher rank: 0.4999 is still 1, 0.5 is already 2. The ratios
    // are floats, and 0.7f and 0.9f lie just under the decimal values, so thresholds compared as
    // doubles would put these two a rank too low.
    const struct {
        float ratio;
        int rank;
    } cases[] = {{0.0f, 1},  {0.4999f, 1}, {0.5f, 2},    {0.5999f, 2}, {0.6f, 3}, {0.7f, 4},
                 {0.79f, 4}, {0.8f, 5},    {0.8999f, 5}, {0.9f, 6},    {1.0f, 6}};
    for (const auto& c : cases) {
        EXPECT_EQ(WinRules::GetTypePerfect(c.ratio), c.rank) << "ratio " << c.ratio;
    }
    // The percentage is cut, not rounded: 87.5 becomes 87.
    EXPECT_EQ(WinRules::PerfectText(0.875f), "Perfect:87%");
    EXPECT_EQ(WinRules::PerfectText(1.0f), "Perfect:100%");
}

TEST(WinRules, BestScoreAndRankKeepTheHigherValueInTheModesList) {
    GameData data;
    data.ListScoreFreeHard = {0, 12000, 0};
    data.ListPerfectFreeHard = {0, 4, 0};
    // Score and rank are compared separately. Here 11000 loses to 12000 but rank 5 beats 4; in the
    // second call 13000 wins while rank 3 leaves the 5 in place.
    WinRules::RecordBest(data, MODE_PLAY::FREE_PLAY, Difficult::HARD, 1, 11000, 5);
    EXPECT_EQ(data.ListScoreFreeHard[1], 12000);
    EXPECT_EQ(data.ListPerfectFreeHard[1], 5);
    WinRules::RecordBest(data, MODE_PLAY::FREE_PLAY, Difficult::HARD, 1, 13000, 3);
    EXPECT_EQ(data.ListScoreFreeHard[1], 13000);
    EXPECT_EQ(data.ListPerfectFreeHard[1], 5);

    // Story runs are kept by week, endless runs by song, both in the story lists.
    EXPECT_EQ(WinRules::ResultIndex(MODE_PLAY::STORY_MODE, Vexa_Song::PaperLantern, Vexa_Week::Week1), 1);
    EXPECT_EQ(WinRules::ResultIndex(MODE_PLAY::ENDLESS_MODE, Vexa_Song::PaperLantern, Vexa_Week::Week1), 2);
    // Compares addresses, because the caller must get the record's own list and not a copy, or a
    // new best would be lost.
    EXPECT_EQ(&WinRules::ScoreList(data, MODE_PLAY::ENDLESS_MODE, Difficult::NORMAL),
              &data.ListScoreStoryNormal);
    EXPECT_EQ(&WinRules::RankList(data, MODE_PLAY::STORY_MODE, Difficult::EASY), &data.ListPerfectStoryEasy);
}

// Three songs (rewards 100/150/200 at NORMAL) in week 0, one more song in week 1.
class WinRulesCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        ContentCatalogue lists;
        const int rewards[] = {100, 150, 200, 300};
        for (int i = 0; i < 4; ++i) {
            auto song = std::make_shared<SongConfig>();
            // The loop index becomes the song's ID, so the rewards, the week lists and the unlock
            // flags all count songs in the same order.
            song->ID = static_cast<Vexa_Song>(i);
            song->Enemy = i == 2 ? Vexa_Character::Marlo : Vexa_Character::Juniper;
            song->Datas.resize(3);
            // Only entry 1 gets a reward, the one read for NORMAL; the expected sums hold for that
            // difficulty alone.
            song->Datas[1].Reward = rewards[i];
            lists.Songs.push_back(song);
        }
        auto marlo = std::make_shared<CharacterConfig>();
        marlo->ID = Vexa_Character::Marlo;
        auto juniper = std::make_shared<CharacterConfig>();
        juniper->ID = Vexa_Character::Juniper;
        // Only this opponent is ruled out. Marlo keeps the default, which leaves song 2 as the one
        // song endless mode can pick.
        juniper->CanDate = false;
        lists.Characters = {marlo, juniper};
        auto week0 = std::make_shared<WeekConfig>();
        week0->ListSongs = {Vexa_Song::Tutorial, Vexa_Song::StreetlightHum, Vexa_Song::PaperLantern};
        auto week1 = std::make_shared<WeekConfig>();
        week1->ID = Vexa_Week::Week1;
        week1->ListSongs = {Vexa_Song::CopperKettle};
        lists.Weeks = {week0, week1};
        config = &world.CreateObject("Catalogue").AddComponent<ConfigManager>(lists);
        // The first two songs are open and the last two locked, so stepping on from song 1 meets a
        // lock.
        data.ListUnlockSong = {true, true, false, false};
    }

    engine::World world;
    ConfigManager* config = nullptr;
    GameData data;
};

TEST_F(WinRulesCatalogue, AWeekPaysTheSumOfItsSongsPlusTheGun) {
    // 100 + 150 + 200 for the three songs of week 0, plus 50 on top.
    EXPECT_EQ(WinRules::GoldEarned(*config, MODE_PLAY::STORY_MODE, Difficult::NORMAL, Vexa_Song::Tutorial,
                                   Vexa_Week::Week0, 50),
              500);
    // Endless pays the selected week too; free play only the song.
    EXPECT_EQ(WinRules::GoldEarned(*config, MODE_PLAY::ENDLESS_MODE, Difficult::NORMAL,
                                   Vexa_Song::CopperKettle, Vexa_Week::Week0, 0),
              450);
    EXPECT_EQ(WinRules::GoldEarned(*config, MODE_PLAY::FREE_PLAY, Difficult::NORMAL, Vexa_Song::CopperKettle,
                                   Vexa_Week::Week0, 5),
              305);
}

TEST_F(WinRulesCatalogue, NextSongAndWeekWrapAroundAndReportLocks) {
    // A locked song is still returned, with its flag cleared, and not skipped in favour of the
    // next open one.
    auto next = WinRules::NextSong(*config, data, Vexa_Song::StreetlightHum);
    EXPECT_EQ(next.song, Vexa_Song::PaperLantern);
    EXPECT_FALSE(next.unlocked);
    next = WinRules::NextSong(*config, data, Vexa_Song::CopperKettle);
    EXPECT_EQ(next.song, Vexa_Song::Tutorial) << "after the last song comes the tutorial";
    EXPECT_TRUE(next.unlocked);

    auto week = WinRules::NextWeek(*config, data, Vexa_Week::Week0);
    EXPECT_EQ(week.week, Vexa_Week::Week1);
    // The week comes with its first song, the locked song 3.
    EXPECT_EQ(week.song, Vexa_Song::CopperKettle);
    EXPECT_FALSE(week.unlocked);
    week = WinRules::NextWeek(*config, data, Vexa_Week::Week1);
    EXPECT_EQ(week.week, Vexa_Week::Week0) << "after the last week comes week 0";
    EXPECT_TRUE(week.unlocked) << "week 0 is always open";
}

TEST_F(WinRulesCatalogue, EndlessPicksOnlySongsWithADateableOpponentAfterTheFirst) {
    int calls = 0;
    // A picker that walks 1, 2, 3, ...: song 1 has an opponent who cannot be dated.
    const auto walk = [&calls](int lo, int hi) { return lo + (calls++ % (hi - lo)); };
    // The first draw, 1, is turned down and the second, 2, is taken. The record is not passed in,
    // so the song counts as unlocked although the fixture's flag for it is false.
    const auto next = WinRules::RandomNextSong(*config, walk);
    EXPECT_EQ(next.song, Vexa_Song::PaperLantern);
    EXPECT_TRUE(next.unlocked);
}

} // namespace
} // namespace game
