// A chart slowed for practice: every note sounds at its music time divided by the speed, none
// comes sooner on the match clock than at normal speed, holds last 1 / speed as long.
#include "game/songs/PracticeSpeed.h"
#include "game/content/ChartMath.h"
#include "game/content/NoteGeometry.h"
#include "game/gameplay/ObjectMove.h"

#include <gtest/gtest.h>

namespace game::songs {
namespace {

// Seconds a hold plays for, by the match's hold rule.
double HoldSeconds(const Song& chart, const SectionNotes& note) {
    const double fall = NoteGeometry::SpeedMoveDefault * chart.speed;
    return (2.0 * ChartMath::HoldLengthInBeats(note, chart.bpm) +
            (NoteGeometry::TargetY - ObjectMove::PassY)) /
           fall;
}

Song Chart(float firstRelease, float startTime) {
    Song chart;
    chart.bpm = 150;
    chart.speed = 2.2f;
    chart.noteDelay = 0.3f;
    chart.startTime = startTime;
    chart.endTime = 0;
    Notes a;
    a.mustHitSection = true;
    a.sectionData = {{firstRelease, 0, 0}, {firstRelease + 0.4f, 1, 900}, {firstRelease + 2.0f, 2, 0}};
    Notes b;
    b.sectionData = {{firstRelease + 3.0f, 5, 0}, {firstRelease + 3.5f, 6, 1600}};
    chart.notes = {a, b};
    return chart;
}

TEST(PracticeSpeed, NotesSoundOnTheStretchedMusic) {
    // A chart whose first note sounds before its music starts, and one whose notes all come after.
    for (const auto& [firstRelease, startTime] : {std::pair{0.0f, 0.0f}, std::pair{3.0f, 1.5f}}) {
        const Song chart = Chart(firstRelease, startTime);
        ASSERT_EQ(ChartMath::SoundingTime(chart, chart.notes[0].sectionData[0]) < 0, firstRelease == 0.0f);
        for (const double speed : {0.75, 0.5}) {
            const Song slow = PracticeSpeed::ChartAt(chart, speed);
            EXPECT_FLOAT_EQ(slow.bpm, float(chart.bpm * speed));
            EXPECT_FLOAT_EQ(slow.speed, chart.speed) << "the notes fall as fast as ever";
            const float firstHit = chart.notes[0].sectionData[0].timeStart;
            for (std::size_t s = 0; s < chart.notes.size(); ++s) {
                for (std::size_t n = 0; n < chart.notes[s].sectionData.size(); ++n) {
                    const SectionNotes& was = chart.notes[s].sectionData[n];
                    const SectionNotes& now = slow.notes[s].sectionData[n];
                    EXPECT_NEAR(ChartMath::SoundingTime(slow, now),
                                ChartMath::SoundingTime(chart, was) / speed, 1e-4)
                        << "note " << n << " of section " << s << " at " << speed;
                    EXPECT_GE(now.timeStart, firstHit - 1e-4) << "no note sooner than at normal speed";
                    if (was.length > 0) {
                        EXPECT_NEAR(HoldSeconds(slow, now), HoldSeconds(chart, was) / speed, 1e-4);
                    } else {
                        EXPECT_EQ(now.length, 0);
                    }
                }
            }
        }
        const Song same = PracticeSpeed::ChartAt(chart, 1.0);
        EXPECT_EQ(same.notes[1].sectionData[1].timeStart, chart.notes[1].sectionData[1].timeStart);
    }
}

} // namespace
} // namespace game::songs
