#include "game/gameplay/tests/MatchFixture.h"

#include "game/content/ConfigManager.h"

#include <algorithm>

namespace game::testing {
namespace {

class GameplayControllerTest : public MatchFixture {};

// Releases, frame by frame after GO: every note due by a frame goes out in that frame, chords
// and the notes behind empty sections included, in listed order.
TEST_F(GameplayControllerTest, ReleasesEveryNoteDueInAFrameInThatFrame) {
    // A three-note chord at 0 (across two sections, one empty between), then a note at 0.11 s and
    // one at 0.115 s, which fall due in the same frame (the seventh after GO).
    BuildCatalogue({Chart({Section(true, {}), Section(true, {{0.0f, 0, 0}, {0.0f, 3, 0}}), Section(true, {}),
                           Section(false, {{0.0f, 5, 0}, {0.11f, 6, 0}}), Section(true, {{0.115f, 2, 0}})})});
    StartAndRunToGo();
    const std::int64_t go = Frame();
    std::vector<std::pair<std::int64_t, int>> releases; // frame after GO, notes released in it
    int seen = 0;
    for (int i = 0; i < 12; ++i) {
        Step();
        if (LiveNotes() > seen) {
            releases.emplace_back(Frame() - go, LiveNotes() - seen);
            seen = LiveNotes();
        }
    }
    ASSERT_EQ(releases.size(), 2u);
    EXPECT_EQ(releases[0], (std::pair<std::int64_t, int>{1, 3})) << "the chord, all in the first frame";
    EXPECT_EQ(releases[1], (std::pair<std::int64_t, int>{7, 2})) << "0.11 and 0.115 s are both due at 7/60 s";
    std::vector<float> lanes;
    for (const auto& note : controller->lsObjectMove) {
        lanes.push_back(note->GetTransform().Position().x);
    }
    EXPECT_EQ(lanes, (std::vector<float>{-1.125f, 1.125f, -0.375f, 0.375f, 0.375f}));
    // pos 5 in a section the opponent owns is a player note in lane 1.
    EXPECT_TRUE(controller->lsObjectMove[2]->ishit);
    EXPECT_EQ(log.maxScores, std::vector<int>{5});
}

TEST_F(GameplayControllerTest, CountdownStepsComeOneBeatApartAndGoStartsThePlay) {
    BuildCatalogue({Chart({Section(true, {{5.0f, 1, 0}})})});
    const std::int64_t start = Frame();
    StartAndRunToGo();
    ASSERT_EQ(log.countdown.size(), 4u);
    for (int step = 0; step < 4; ++step) {
        EXPECT_EQ(log.countdown[static_cast<std::size_t>(step)].first, step);
        // A 0.5 s beat at 60 frames a second: 30 frames, the first after one beat.
        EXPECT_NEAR(static_cast<double>(log.countdown[static_cast<std::size_t>(step)].second - start),
                    30.0 * (step + 1), 1.0);
    }
    EXPECT_TRUE(Context::isPlaying);
    EXPECT_FLOAT_EQ(controller->timeDelay, 2 / 1.15f);
    EXPECT_EQ(Target().GetTransform().Position(), (engine::Vector3{0, -3, 0}));
}

// endTime ends the chart at the first frame past it whatever remains; the win follows 2.5 s later.
TEST_F(GameplayControllerTest, EndTimeEndsTheChartAndTheWinFollowsTwoAndAHalfSecondsLater) {
    BuildCatalogue({Chart({Section(true, {{0.2f, 1, 0}, {0.9f, 2, 0}, {5.0f, 3, 0}})}, 0.5f)});
    StartAndRunToGo();
    std::int64_t ended = -1;
    for (int i = 0; i < 400 && log.winFrames.empty(); ++i) {
        Step();
        if (ended < 0 && !controller->enable) {
            ended = Frame();
            EXPECT_GT(controller->time, 0.5f);
            EXPECT_LT(controller->time, 0.5f + 1.5f / 60);
        }
    }
    ASSERT_EQ(log.winFrames.size(), 1u);
    EXPECT_NEAR(static_cast<double>(log.winFrames[0] - ended), 150.0, 1.0);
    EXPECT_EQ(controller->index2, 1) << "only the note before endTime was released";
    EXPECT_FALSE(Context::isPlaying);
}

// Empty sections are passed over in the frame that reaches them; the end is seen the frame after.
TEST_F(GameplayControllerTest, AChartOfEmptySectionsEndsTheSecondFrameAfterGo) {
    BuildCatalogue({Chart({Section(true, {}), Section(false, {}), Section(true, {})})});
    StartAndRunToGo();
    const std::int64_t go = Frame();
    while (controller->enable) {
        Step();
    }
    EXPECT_EQ(Frame() - go, 2);
}

// A story week plays its songs back to back; only the last one's end schedules the win, and
// the maximum hit count covers the whole week.
TEST_F(GameplayControllerTest, StoryWeekGoesOnToTheNextSongAndWinsAfterTheLast) {
    BuildCatalogue({Chart({Section(true, {{0.1f, 0, 0}, {0.2f, 1, 0}})}),
                    Chart({Section(true, {{0.1f, 2, 0}}), Section(false, {{0.1f, 4, 0}, {0.2f, 6, 0}})})},
                   {{Vexa_Song::Tutorial, Vexa_Song::StreetlightHum}});
    Context::modePlay = MODE_PLAY::STORY_MODE;
    StartAndRunToGo();
    EXPECT_EQ(log.maxScores, std::vector<int>{5});
    for (int i = 0; i < 900 && log.winFrames.empty(); ++i) {
        Step();
    }
    ASSERT_EQ(log.winFrames.size(), 1u);
    EXPECT_EQ(Context::selectedSong, Vexa_Song::StreetlightHum);
    EXPECT_EQ(log.countdown.size(), 8u) << "a second countdown before the second song";
    EXPECT_EQ(log.enemyChanges, 1) << "the second song has another opponent";
}

// Over a long song the match clock keeps step with the frames run, as the song's sample position
// does (a float sum of 1/60 s would be over 10 ms off after two minutes); a value written to the
// clock from elsewhere is counted on from.
TEST_F(GameplayControllerTest, TheClockKeepsStepWithTheFramesOverALongSong) {
    BuildCatalogue({Chart({Section(true, {{500.0f, 1, 0}})})});
    StartAndRunToGo();
    for (const float from : {0.0f, 40.0f}) {
        controller->time = from;
        constexpr int frames = 60 * 150;
        Step(frames);
        EXPECT_NEAR(controller->time, from + frames / 60.0, 1e-3) << "from " << from;
    }
}

// Pausing (not playing, time scale 0) freezes the match clock and the notes in flight.
TEST_F(GameplayControllerTest, PauseFreezesTheClockAndTheNotes) {
    BuildCatalogue({Chart({Section(true, {{0.0f, 1, 0}, {3.0f, 2, 0}})})});
    StartAndRunToGo();
    Step(10);
    ASSERT_EQ(LiveNotes(), 1);
    const float clock = controller->time;
    const float noteY = controller->lsObjectMove[0]->GetTransform().Position().y;
    Context::isPlaying = false;
    world->GetTime().SetTimeScale(0);
    Step(30);
    EXPECT_EQ(controller->time, clock);
    EXPECT_EQ(controller->lsObjectMove[0]->GetTransform().Position().y, noteY);
    Context::isPlaying = true;
    world->GetTime().SetTimeScale(1);
    Step(1);
    EXPECT_GT(controller->time, clock);
    EXPECT_LT(controller->lsObjectMove[0]->GetTransform().Position().y, noteY);
}

// A loss gives the notes in flight back; continue resumes 1 s later from the next note.
TEST_F(GameplayControllerTest, ContinueAfterALossResumesFromTheNextNote) {
    BuildCatalogue({Chart({Section(true, {{0.0f, 1, 0}, {0.1f, 2, 0}, {0.2f, 3, 0}})})});
    StartAndRunToGo();
    Step(3);
    ASSERT_EQ(LiveNotes(), 1);
    Singleton<EventGlobalManager>::Instance()->OnEndPlay.Dispatch(true);
    EXPECT_EQ(LiveNotes(), 0);
    EXPECT_FALSE(Context::isPlaying);
    Singleton<EventGlobalManager>::Instance()->OnContinue.Dispatch();
    Step(59);
    EXPECT_FALSE(controller->enable);
    Step(2);
    EXPECT_TRUE(controller->enable);
    for (int i = 0; i < 10 && LiveNotes() == 0; ++i) {
        Step();
    }
    EXPECT_EQ(LiveNotes(), 1);
    EXPECT_FLOAT_EQ(controller->lsObjectMove.back()->GetTransform().Position().x, 0.375f);
}

// The lanes are one table: given five, the controller releases notes into the fifth lane, counts
// its codes by five-lane rules, and the fifth lane's notes are caught and scored like any other.
TEST_F(GameplayControllerTest, AFiveLaneTablePlaysAndJudgesTheFifthLane) {
    constexpr LaneTable five{5, {-1.5f, -0.75f, 0.0f, 0.75f, 1.5f}};
    // Four-lane rules would read pos 4 of a mustHit section as the opponent's lane 0; five-lane
    // rules make it the player's lane 4, and pos 9 of the other side's section the same.
    BuildCatalogue({Chart({Section(true, {{0.0f, 4, 0}}), Section(false, {{0.4f, 4, 0}, {0.8f, 9, 0}})})});
    controller->lanes = five;
    controller->SetAutoplay(true);
    StartAndRunToGo();
    EXPECT_EQ(log.maxScores, std::vector<int>{2});
    Step();
    ASSERT_EQ(LiveNotes(), 1);
    EXPECT_FLOAT_EQ(controller->lsObjectMove.back()->GetTransform().Position().x, 1.5f);
    Step(4);
    EXPECT_FLOAT_EQ(Target().GetTransform().Position().x, 1.5f);
    EXPECT_EQ(controller->TargetLane(), std::optional<int>{4});
    for (int i = 0; i < 400 && log.moves.size() < 2; ++i) {
        Step();
    }
    EXPECT_EQ(log.misses, 0);
    EXPECT_EQ(log.scores, (std::vector<int>{500, 500}));
    ASSERT_EQ(log.moves.size(), 2u);
    EXPECT_EQ(log.moves[0].first, 4);
    EXPECT_EQ(log.moves[1].first, 4);
    ASSERT_FALSE(log.enemyHits.empty());
    EXPECT_EQ(log.enemyHits[0].first, 4) << "the opponent's note of the fifth lane";
}

TEST_F(GameplayControllerTest, AutoplayMovesTheTargetUnderTheLowestPlayerNote) {
    BuildCatalogue({Chart({Section(true, {{0.0f, 3, 0}, {0.0f, 5, 0}, {0.3f, 0, 0}})})});
    controller->SetAutoplay(true);
    StartAndRunToGo();
    Step(4);
    // The opponent note (pos 5) is not followed; the first player note is lane 3.
    EXPECT_FLOAT_EQ(Target().GetTransform().Position().x, 1.125f);
    for (int i = 0; i < 300 && log.moves.size() < 2; ++i) {
        Step();
    }
    EXPECT_EQ(log.misses, 0);
    EXPECT_EQ(log.scores, (std::vector<int>{500, 500}));
}

// A hold, then a tap in another lane while it is still held, then a tap back in the first lane:
// the bot leaves the hold for the tap (the rest of the hold's ticks are lost, no note is).
TEST_F(GameplayControllerTest, AutoplayLeavesAHoldToCatchATapInAnotherLane) {
    // 200 bpm: a 1 s hold is 3.3 beats, still held 0.5 s after its head when the tap arrives.
    BuildCatalogue({Chart({Section(true, {{0.0f, 0, 1000.0f}, {0.5f, 3, 0}, {1.2f, 1, 0}}),
                           Section(false, {{1.5f, 6, 500.0f}, {1.7f, 4, 0}})})});
    controller->SetAutoplay(true);
    StartAndRunToGo();
    for (int i = 0; i < 400 && log.moves.size() + static_cast<std::size_t>(log.misses) < 5; ++i) {
        Step();
    }
    EXPECT_EQ(log.misses, 0) << "full combo";
    ASSERT_EQ(log.moves.size(), 5u);
    EXPECT_EQ(log.moves[1].first, 3) << "the tap in lane 3 while lane 0 was held";
    EXPECT_EQ(std::count(log.scores.begin(), log.scores.end(), ObjectMove::HoldTickScore) > 0, true)
        << "the holds still scored before the bot left them";
}

} // namespace
} // namespace game::testing
