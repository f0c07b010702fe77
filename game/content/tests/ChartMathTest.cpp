/*
 * Pins the timing and lane arithmetic of charts to numbers worked out by hand. The timing cases go
 * from single terms (beat, audio delay, travel) up to the clip position at which a note sounds,
 * which combines them. The lane cases feed one table of codes through a parameterised test, once
 * over four lanes and once over five. Everything is computed from plain values, so no case depends
 * on another.
 */
#include "game/content/ChartMath.h"

#include <gtest/gtest.h>

using namespace game;

// The expected values follow 100 / bpm, not 60 / bpm: 200 gives 0.5 and 150 gives 2/3. At 100 the
// quotient is exactly 1, and at 60 it would be 1.67, so the cap holds it at 1.
TEST(ChartMath, BeatIsCappedAtOneSecond) {
    EXPECT_DOUBLE_EQ(ChartMath::Beat(60), 1.0);
    EXPECT_DOUBLE_EQ(ChartMath::Beat(100), 1.0);
    EXPECT_DOUBLE_EQ(ChartMath::Beat(200), 0.5);
    EXPECT_NEAR(ChartMath::Beat(150), 2.0 / 3.0, 1e-12);
}

// The speed term is 2 / (speed + 0.15): at speed 2.5 that is 2 / 2.65 = 0.7547, and a note delay
// of 0.2 is added unscaled.
TEST(ChartMath, AudioDelayAddsNoteDelayToTheSpeedTerm) {
    Song song;
    song.speed = 2.5f;
    song.noteDelay = 0;
    EXPECT_NEAR(ChartMath::AudioDelay(song), 0.7547, 1e-4);
    song.noteDelay = 0.2f;
    EXPECT_NEAR(ChartMath::AudioDelay(song), 0.9547, 1e-4);
}

TEST(ChartMath, HoldTravelAndSoundingTime) {
    // The hold length is in milliseconds and is measured in real beats: at 120 bpm a beat lasts
    // 0.5 s, so 500 is one beat. Beat(120) would be 0.83 and give another result.
    EXPECT_DOUBLE_EQ(ChartMath::HoldLengthInBeats(SectionNotes{0, 0, 500}, 120), 1.0);
    EXPECT_DOUBLE_EQ(ChartMath::HoldLengthInBeats(SectionNotes{0, 0, 0}, 120), 0.0);
    EXPECT_DOUBLE_EQ(ChartMath::NoteSpeed(5, 1.4), 7.0);
    // Travel fits a distance of 7.5 divided by note speed. A chart speed is first multiplied by 5,
    // so chart speed 1.0 takes 7.5 / 5 = 1.5 s.
    EXPECT_DOUBLE_EQ(ChartMath::TravelSeconds(7.5), 1.0);
    EXPECT_DOUBLE_EQ(ChartMath::ChartTravelSeconds(1.0), 1.5);

    // A note released at t reaches the line t + travel later; the audio started at the delay
    // from clip position startTime.
    Song song;
    song.speed = 2.0f;
    song.noteDelay = 0.25f;
    song.startTime = 3.0f;
    const SectionNotes note{10.0f, 1, 0};
    // Release at 10, plus travel 7.5 / (5 * 2) = 0.75, minus the audio delay 0.25 + 2 / 2.15 =
    // 1.1802, plus clip start 3, gives about 12.5698.
    const double expected = 10.0 + 0.75 - (0.25 + 2.0 / 2.15) + 3.0;
    EXPECT_NEAR(ChartMath::SoundingTime(song, note), expected, 1e-6);
}

TEST(ChartMath, PlayerNoteCountKeepsNegativeCodesOnlyInMustHitSections) {
    Song song;
    Notes mustHit;
    mustHit.mustHitSection = true;
    for (int pos : {0, 5, -2, -4, 3, -7}) {
        mustHit.sectionData.push_back({0, pos, 0});
    }
    Notes other;
    other.mustHitSection = false;
    for (int pos : {0, 5, -2, 7, -5}) {
        other.sectionData.push_back({0, pos, 0});
    }
    // The third section is empty and must add nothing to the 5 + 2 notes of the others.
    song.notes = {mustHit, other, Notes{}};
    // mustHit: 0, -2, -4, 3, -7 count (5 is the opponent's); other: 5 and 7 count.
    EXPECT_EQ(ChartMath::PlayerNoteCount(song), 7);
}

// One row of the table: the inputs pos, mustHit and lanes, and the reading expected for them.
// lanes stays last so that four-lane rows can leave it out.
struct LaneCase {
    int pos;
    bool mustHit;
    int lane;
    bool ownerIsPlayer;
    bool movesPlayerCharacter;
    int lanes = 4;
};

class LaneCodeTable : public testing::TestWithParam<LaneCase> {};

TEST_P(LaneCodeTable, ReadsLaneOwnerAndSinger) {
    const LaneCase& c = GetParam();
    const LaneReading reading = ChartMath::ReadLaneCode(c.pos, c.mustHit, c.lanes);
    EXPECT_EQ(reading.lane, c.lane);
    EXPECT_EQ(reading.ownerIsPlayer, c.ownerIsPlayer);
    EXPECT_EQ(reading.movesPlayerCharacter, c.movesPlayerCharacter);
    // laneValue is the lane with a sign, negative when the player character moves. Over four lanes
    // -5 gives -1, while -4 gives 0, which has no sign, so that code moves nobody on the player's
    // side.
    EXPECT_EQ(reading.laneValue, c.movesPlayerCharacter ? -c.lane : c.lane);
}

// The lane code table of the chart format, every code in both kinds of section.
INSTANTIATE_TEST_SUITE_P(
    AllCodes, LaneCodeTable,
    testing::Values(LaneCase{0, true, 0, true, false}, LaneCase{3, true, 3, true, false},
                    LaneCase{0, false, 0, false, false}, LaneCase{2, false, 2, false, false},
                    LaneCase{4, true, 0, false, false}, LaneCase{5, true, 1, false, false},
                    LaneCase{5, false, 1, true, false}, LaneCase{7, false, 3, true, false},
                    LaneCase{-1, true, 1, false, true}, LaneCase{-2, false, 2, false, true},
                    LaneCase{-3, true, 3, false, true}, LaneCase{-4, true, 0, false, false},
                    LaneCase{-4, false, 0, false, false}, LaneCase{-5, true, 1, false, true},
                    LaneCase{-6, false, 2, false, true}, LaneCase{-7, true, 3, false, true}));

// The same rules over five lanes: codes 0..4 name the section owner's lanes, 5..9 the other side's.
INSTANTIATE_TEST_SUITE_P(
    FiveLanes, LaneCodeTable,
    testing::Values(LaneCase{4, true, 4, true, false, 5}, LaneCase{4, false, 4, false, false, 5},
                    LaneCase{5, true, 0, false, false, 5}, LaneCase{9, false, 4, true, false, 5},
                    LaneCase{-4, true, 4, false, true, 5}, LaneCase{-5, true, 0, false, false, 5},
                    LaneCase{-9, false, 4, false, true, 5}));
