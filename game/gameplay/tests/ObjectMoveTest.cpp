#include "game/gameplay/tests/MatchFixture.h"

#include "engine/physics2d/Physics2D.h"

namespace game::testing {
namespace {

class ObjectMoveTest : public MatchFixture {
protected:
    void SetUp() override {
        BuildCatalogue({Chart({Section(true, {})})});
        const SongConfig* tutorial = Singleton<ConfigManager>::Instance()->GetSong(Vexa_Song::Tutorial);
        tutorial->LoadCharts();
        controller->song = &tutorial->Datas[0].SongData;
    }
    /// A note from the pool at (x, y), armed.
    ObjectMove& Arm(float x, float y, int type, float beats, bool isHit) {
        ObjectMove* note = SimplePool::Spawn(*controller->noteTemplate, {x, y, 0}, 0, true);
        note->SetActive(type, beats, 1.0f, isHit);
        return *note;
    }
    void PlaceTarget(float x, float y) { Target().GetTransform().SetPosition({x, y, 0}); }
};

// The grade depends on how high the note still is when it touches the target.
TEST_F(ObjectMoveTest, ContactScoresByHeight) {
    const struct {
        float y;
        int points;
    } cases[] = {{-2.6f, 500}, {-3.6f, 500}, {-3.61f, 250}, {-4.4f, 250}};
    Context::isPlaying = false; // notes hold still; contacts are still found
    for (const auto& c : cases) {
        log.scores.clear();
        ObjectMove& note = Arm(0.375f, c.y, 2, 0, true);
        PlaceTarget(0.375f, c.y);
        Step(2);
        EXPECT_EQ(log.scores, std::vector<int>{c.points}) << "touched at y = " << c.y;
        EXPECT_FALSE(note.active);
        Step(10); // given back after its 0.1 s
        EXPECT_FALSE(note.GetGameObject().IsActiveSelf());
    }
    EXPECT_EQ(log.moves.size(), 4u);
}

TEST_F(ObjectMoveTest, APlayerNotePassingUntouchedIsMissedOnce) {
    Context::isPlaying = true;
    PlaceTarget(-1.125f, -3);
    ObjectMove& note = Arm(1.125f, -4.3f, 3, 0, true);
    Step(10);
    EXPECT_EQ(log.misses, 1);
    EXPECT_TRUE(log.scores.empty());
    EXPECT_FALSE(note.GetGameObject().IsActiveSelf());
}

// Opponent notes are invisible, never touch the target, and make a character sing as they pass.
TEST_F(ObjectMoveTest, OpponentAndNegativeCodesSingInsteadOfScoring) {
    const struct {
        int type;
        bool playerSings;
        int lane;
    } cases[] = {{2, false, 2}, {0, false, 0}, {-2, true, 2}, {-3, true, 3}};
    Context::isPlaying = true;
    for (const auto& c : cases) {
        log = {};
        ObjectMove& note = Arm(0.375f, -3.2f, c.type, 1.5f, false);
        PlaceTarget(0.375f, -3.2f);
        EXPECT_FALSE(note.img->GetGameObject().IsActiveSelf());
        EXPECT_FALSE(note.box->IsEnabled());
        Step(10);
        EXPECT_TRUE(log.scores.empty());
        const auto expected = std::vector<std::pair<int, float>>{{c.lane, 1.5f}};
        EXPECT_EQ(c.playerSings ? log.moves : log.enemyHits, expected) << "type " << c.type;
        EXPECT_TRUE((c.playerSings ? log.enemyHits : log.moves).empty());
    }
}

// A 2-beat hold scores its contact, then 30 every 0.1 s while the target stays on the lane,
// until the note falls below -3.5 - 2 × 2.
TEST_F(ObjectMoveTest, HoldTicksUntilTheHoldRunsOut) {
    int ended = 0;
    Singleton<EventGlobalManager>::Instance()->OnEndEffectBonus.AddListener(this, [&] { ++ended; });
    Context::isPlaying = true;
    PlaceTarget(-0.375f, -3);
    ObjectMove& note = Arm(-0.375f, -2.6f, 1, 2, true);
    float lastTickY = 0;
    for (int i = 0; i < 200 && note.GetGameObject().IsActiveSelf(); ++i) {
        const std::size_t before = log.scores.size();
        Step();
        if (log.scores.size() > before && log.scores.back() == 30) {
            lastTickY = note.GetTransform().Position().y;
        }
    }
    ASSERT_FALSE(log.scores.empty());
    EXPECT_EQ(log.scores.front(), 500);
    const long ticks = std::count(log.scores.begin(), log.scores.end(), 30);
    // About 4.9 units at 5 units a second is about 0.98 s: nine ticks of a little over 0.1 s.
    EXPECT_NEAR(static_cast<double>(ticks), 9.0, 1.0);
    EXPECT_GE(lastTickY, -7.5f);
    EXPECT_EQ(ended, 1);
    Singleton<EventGlobalManager>::Instance()->OnEndEffectBonus.RemoveListener(this);
}

TEST_F(ObjectMoveTest, MovingOffTheLaneEndsTheHoldAtOnce) {
    int ended = 0;
    Singleton<EventGlobalManager>::Instance()->OnEndEffectBonus.AddListener(this, [&] { ++ended; });
    Context::isPlaying = true;
    PlaceTarget(1.125f, -3);
    ObjectMove& note = Arm(1.125f, -2.6f, 3, 4, true);
    Step(15);
    ASSERT_TRUE(note.GetGameObject().IsActiveSelf());
    const std::size_t scored = log.scores.size();
    PlaceTarget(0.5f, -3);
    Step();
    EXPECT_FALSE(note.GetGameObject().IsActiveSelf());
    EXPECT_EQ(ended, 1);
    Step(10);
    EXPECT_EQ(log.scores.size(), scored);
    Singleton<EventGlobalManager>::Instance()->OnEndEffectBonus.RemoveListener(this);
}

TEST_F(ObjectMoveTest, ATapNoteHasNoTrailAndNoHold) {
    ObjectMove& tap = Arm(0, 2, 0, 0, true);
    EXPECT_FALSE(tap.isBonusScore);
    EXPECT_EQ(tap.transTrail->LocalScale().y, 0.0f);
    ObjectMove& hold = Arm(0, 2, 0, 1.5f, true);
    EXPECT_TRUE(hold.isBonusScore);
    EXPECT_FLOAT_EQ(hold.y, -6.5f);
}

} // namespace
} // namespace game::testing
