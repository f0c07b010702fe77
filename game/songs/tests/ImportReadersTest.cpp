// The chart readers and the builder on small charts written for the purpose (fixtures/).
#include "game/content/ChartLoader.h"
#include "game/songs/ChartBuilder.h"
#include "game/songs/OsuManiaReader.h"
#include "game/songs/SectionChartReader.h"
#include "game/songs/StepManiaReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::songs {
namespace {

const std::string Fixtures = std::string(LANEFIRE_SOURCE_DIR) + "/game/songs/tests/fixtures/";

// EXPECT and not ASSERT, because gtest's ASSERT macros work only in functions returning void. If a
// fixture cannot be read the test is marked failed and carries on with the text it has.
std::string Text(const std::string& name) {
    std::string text;
    EXPECT_TRUE(ReadWholeFile(Fixtures + name, text)) << name;
    return text;
}

struct Expected {
    double ms;
    int pos;
    double holdMs;
};

// Compares note by note, so the order is checked as well. The size check leaves this helper before
// the loop could index past the shorter list, but the calling test goes on. The tolerance is there
// for times such as thirds of a second, which a double cannot hold exactly.
void ExpectNotes(const RawChart& chart, const std::vector<Expected>& expected) {
    ASSERT_EQ(chart.notes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(chart.notes[i].timeMs, expected[i].ms, 1e-6) << "note " << i;
        EXPECT_EQ(chart.notes[i].pos, expected[i].pos) << "note " << i;
        EXPECT_NEAR(chart.notes[i].holdMs, expected[i].holdMs, 1e-6) << "note " << i;
    }
}

TEST(StepManiaReader, TimesNotesThroughTempoChangesAndStops) {
    const ReadSong song = ReadStepMania(Text("sm_song/song.sm"), "song.sm", Fixtures + "sm_song");
    EXPECT_EQ(song.title, "Click Steps");
    EXPECT_EQ(song.artist, "Lanefire Tests");
    // The ".." stays because the reader joins folder and #MUSIC without normalising the result.
    EXPECT_EQ(song.audioPath, Fixtures + "sm_song/../click120.ogg");
    // Beat 0 at 1 s, 0.5 s a beat, a 0.5 s stop after beat 4, then 180 bpm from beat 8 (5.5 s).
    // HARD is the Challenge chart (the harder of Hard and Challenge); the roll is a hold.
    ASSERT_TRUE(song.charts[2]);
    const double b = 1000.0 / 3; // a beat at 180 bpm
    // The hold at 3000 starts on beat 4, ahead of the stop, and ends on beat 6 at 1000 + 6 * 500 +
    // 500 = 4500, hence 1500 ms. The note at 5000 is beat 7, likewise moved by the stop. From 5500
    // on, times count in the shorter beats of 180 bpm.
    ExpectNotes(*song.charts[2], {{1000, 0, 0},
                                  {1500, 1, 0},
                                  {2000, 2, 0},
                                  {2500, 3, 0},
                                  {3000, 0, 1500},
                                  {5000, 3, 0},
                                  {5500, 1, 2 * b},
                                  {5500 + 3 * b, 0, 0},
                                  {5500 + 3 * b, 3, 0},
                                  {5500 + 4 * b, 1, 0},
                                  {5500 + 4 * b, 2, 0},
                                  {5500 + 6 * b, 0, 0},
                                  {5500 + 7 * b, 3, 0}});
    // The chart's bpm is its first tempo, not the 180 it changes to later.
    EXPECT_EQ(song.charts[2]->bpm, 120);
    EXPECT_EQ(song.skipped.mines, 1);
    EXPECT_EQ(song.skipped.lifts, 1);
    // EASY is the Easy chart (harder than Beginner); the doubles chart is not read.
    ExpectNotes(*song.charts[0], {{1000, 0, 0}, {2000, 2, 0}});
    ExpectNotes(*song.charts[1], {{1500, 0, 0}, {2500, 3, 0}});
}

// The delay moves beat 2 from 1000 to 1250 and everything after it as well, so beat 4 falls on
// 2250. From there a beat lasts 250 ms, which puts beat 7 at 3000 and beat 8 at 3250, and makes
// the 500 ms hold two beats long.
TEST(StepManiaReader, ReadsAChartsOwnTimingAndDelays) {
    const ReadSong song = ReadStepMania(Text("ssc_song/song.ssc"), "song.ssc", Fixtures + "ssc_song");
    EXPECT_EQ(song.title, "Click Delays");
    EXPECT_FALSE(song.charts[2]); // only a doubles chart is Hard
    // 120 bpm, a 0.25 s delay before the notes of beat 2, 240 bpm from beat 4.
    ExpectNotes(
        *song.charts[1],
        {{0, 0, 0}, {500, 1, 0}, {1250, 2, 0}, {1750, 3, 0}, {2250, 0, 500}, {3000, 1, 0}, {3250, 0, 0}});
    ExpectNotes(*song.charts[0], {{500, 0, 0}});
}

TEST(StepManiaReader, RefusesWithTheLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"#BPMS:0=120;\n#NOTES:dance-single:x:Hard:1:0:\n1000\n10X0\n;", "s.sm: line 4: 'X' is not a note"},
        {"#BPMS:0=120;\n#NOTES:dance-single:x:Hard:1:0:\n1000\n100\n;",
         "s.sm: line 4: a dance-single row has 4 columns"},
        {"#BPMS:0=fast;\n", "s.sm: line 1: #BPMS: '0=fast' is not BEAT=VALUE"},
        {"#BPMS:0=0;\n", "s.sm: line 1: #BPMS: '0=0' is out of range"},
        {"#OFFSET:soon;\n#BPMS:0=120;", "s.sm: line 1: #OFFSET: 'soon' is not a number"},
        {"#NOTES:dance-single:x:Hard:1:0:\n1000\n;", "s.sm: #BPMS: is missing"},
        {"#BPMS:0=120;\n#NOTES:dance-double:x:Hard:1:0:\n10000000\n;", "s.sm: no dance-single chart"},
        {"#BPMS:0=120;\n#NOTES:dance-single:x\n;", "s.sm: line 2: #NOTES needs"},
    };
    for (const auto& [text, message] : cases) {
        try {
            ReadStepMania(text, "s.sm", ".");
            // Reached only when nothing was thrown, so a text that is wrongly accepted fails the
            // test.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const ImportError& error) {
            // Only the beginning is compared, so the rest of a message can be reworded without
            // touching the table. The full text is printed on a mismatch.
            EXPECT_EQ(std::string(error.what()).substr(0, message.size()), message) << error.what();
        }
    }
}

TEST(OsuManiaReader, ReadsTapsHoldsAndTheLeadIn) {
    const OsuDifficulty hard = ReadOsuMania(Text("osu_song/hard.osu"), "hard.osu", Fixtures + "osu_song");
    EXPECT_EQ(hard.title, "Click Mania");
    EXPECT_EQ(hard.chart.label, "Hard");
    EXPECT_DOUBLE_EQ(hard.chart.leadIn, 1.5);
    EXPECT_DOUBLE_EQ(hard.chart.bpm, 120);
    EXPECT_EQ(hard.audioPath, Fixtures + "osu_song/../click120.ogg");
    // ASSERT, because the lines below index up to note 10.
    ASSERT_EQ(hard.chart.notes.size(), 11u);
    EXPECT_EQ(hard.chart.notes[4].pos, 0);
    EXPECT_DOUBLE_EQ(hard.chart.notes[4].holdMs, 1200);
    EXPECT_EQ(hard.chart.notes[10].pos, 2);
    EXPECT_DOUBLE_EQ(hard.chart.notes[10].holdMs, 1000);

    // After the fixture with the wrong mode, the inline texts are small beatmaps with one bad
    // value each: 7 columns, a time that is no number, and a hold from 1000 that ends at 900.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {Text("osu_song/taiko.osu"), "o.osu: line 5: Mode 1 is not osu!mania (Mode: 3)"},
        {"[General]\nMode: 3\n[Difficulty]\nCircleSize:7\n[HitObjects]\n64,192,1000,1,0\n",
         "o.osu: line 4: CircleSize 7"},
        {"[General]\nMode: 3\n[Difficulty]\nCircleSize:4\n[HitObjects]\n64,192,soon,1,0\n",
         "o.osu: line 6: time 'soon' is not a number"},
        {"[General]\nMode: 3\n[Difficulty]\nCircleSize:4\n[HitObjects]\n64,192,1000,128,0,900:0\n",
         "o.osu: line 6: the hold ends at 900:0, before it starts"},
    };
    for (const auto& [text, message] : cases) {
        try {
            ReadOsuMania(text, "o.osu", ".");
            ADD_FAILURE() << "accepted: " << text;
        } catch (const ImportError& error) {
            EXPECT_EQ(std::string(error.what()).substr(0, message.size()), message) << error.what();
        }
    }
}

TEST(OsuManiaReader, AFoldersDifficultiesGoByDensity) {
    std::vector<OsuDifficulty> three;
    // Given out of order on purpose, so the slots come out right only if the difficulties are
    // really sorted by density.
    for (int notes : {40, 10, 20}) {
        OsuDifficulty d;
        d.density = notes;
        d.chart.label = std::to_string(notes);
        three.push_back(d);
    }
    const ReadSong song = CombineOsuDifficulties(three, {});
    EXPECT_EQ(song.charts[0]->label, "10");
    EXPECT_EQ(song.charts[1]->label, "20");
    EXPECT_EQ(song.charts[2]->label, "40");
    // A lone difficulty is expected in the middle slot (NORMAL), with EASY left empty.
    const ReadSong one = CombineOsuDifficulties({three[0]}, {});
    EXPECT_FALSE(one.charts[0]);
    EXPECT_EQ(one.charts[1]->label, "40");
}

TEST(SectionChartReader, SkipsEventsAndKindsAndKeepsBothLayouts) {
    const ReadSong song = ReadSectionChart(Text("click120.json"), "click120.json");
    EXPECT_EQ(song.title, "Click Sections");
    EXPECT_EQ(song.skipped.events, 1);
    EXPECT_EQ(song.skipped.kinds, 1);
    // ASSERT, since the next line reads the first warning.
    ASSERT_EQ(song.skipped.warnings.size(), 1u);
    EXPECT_EQ(song.skipped.warnings[0], "1 section(s) without mustHitSection, taken as false");
    ASSERT_TRUE(song.charts[1]);
    EXPECT_EQ(song.charts[1]->notes.size(), 11u);
    EXPECT_DOUBLE_EQ(song.charts[1]->speed, 2.2);

    const ReadSong flat = ReadSectionChart(Text("flat.json"), "flat.json");
    EXPECT_EQ(flat.title, "Flat Click");
    EXPECT_EQ(flat.skipped.otherLanes, 1);
    ExpectNotes(*flat.charts[1], {{1200, 0, 0}, {1800, 2, 300}});
}

TEST(SectionChartReader, RefusesTooManyNotesWhileReading) {
    std::string text = R"({"song": {"bpm": 120, "notes": [{"mustHitSection": true, "sectionNotes": [)";
    // `<=` makes 20001 notes, one more than the limit, which is the smallest chart that has to be
    // refused.
    for (int i = 0; i <= 20000; ++i) {
        text += (i ? "," : "") + std::string("[") + std::to_string(i) + ",1,0]";
    }
    text += "]}]}}";
    try {
        ReadSectionChart(text, "big.json");
        ADD_FAILURE() << "accepted 20001 notes";
    } catch (const ImportError& error) {
        // Compared in full: this message names the field in the JSON instead of a line.
        EXPECT_EQ(std::string(error.what()),
                  "big.json: song.notes: more than 20000 notes (the limit for one difficulty)");
    }
}

// What one target can catch: a table of note groups and the lanes that are kept.
struct TargetCase {
    // Becomes the end of the test's name, so gtest needs it unique and made of letters, digits and
    // underscores.
    const char* name;
    std::vector<RawNote> notes;
    // In the order the built chart lists them, which need not be ascending.
    std::vector<int> keptLanes;
    // How many notes BuildChart must count as unplayable.
    int dropped;
};

class OneTarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P(OneTarget, KeepsWhatOneTargetCanCatch) {
    RawChart raw;
    raw.notes = GetParam().notes;
    SkipCounts skipped;
    const BuiltChart built = BuildChart(raw, skipped);
    std::vector<int> lanes;
    // The sections are flattened into one list, so the table need not know how the builder shares
    // notes out among them.
    for (const auto& section : built.chart["song"]["notes"]) {
        for (const auto& note : section["sectionData"]) {
            lanes.push_back(note["pos"].get<int>());
        }
    }
    EXPECT_EQ(lanes, GetParam().keptLanes);
    EXPECT_EQ(skipped.unplayable, GetParam().dropped);
}

// A note on the player's side; the opponent case in the table spells its note out to set that flag
// to false.
RawNote N(double ms, int lane, double hold = 0) {
    return RawNote{ms, lane, hold, true, "n"};
}

// Two notes at once are both kept only in neighbouring lanes. Otherwise the one nearer to the last
// catch stays: after lane 0, a jump on lanes 3 and 0 keeps 0. Of four at once the middle pair is
// kept. Notes 20 ms apart still count as one group. A hold from 1000 to 1800 drops the notes at
// 1500 in its own lane and the next, while the one at 1900 is kept; a note starting together with
// a hold is dropped even in the lane beside it.
INSTANTIATE_TEST_SUITE_P(
    Table, OneTarget,
    ::testing::Values(
        TargetCase{"AdjacentPair", {N(1000, 1), N(1000, 2)}, {1, 2}, 0},
        TargetCase{"JumpKeepsTheNearer", {N(1000, 0), N(2000, 3), N(2000, 0)}, {0, 0}, 1},
        TargetCase{"ThreeAtOnce", {N(1000, 2), N(1000, 0), N(1000, 1)}, {2, 1}, 1},
        TargetCase{"FourAtOnce", {N(1000, 0), N(1000, 1), N(1000, 2), N(1000, 3)}, {1, 2}, 2},
        TargetCase{"WithinTwoFramesIsAtOnce", {N(1000, 0), N(1020, 3)}, {0}, 1},
        TargetCase{"NothingDuringAHold", {N(1000, 1, 800), N(1500, 1), N(1500, 2), N(1900, 3)}, {1, 3}, 2},
        TargetCase{"AHoldHasNoPartner", {N(1000, 1, 800), N(1000, 2)}, {1}, 1},
        // A time so large that adding two frames to it changes nothing: the group still takes
        // its first note and moves on (the builder once looped here for ever; found by fuzzing).
        TargetCase{"ATimeTooLargeToAddAFrameTo", {N(1000, 0), N(4.5e27, 1), N(4.5e27, 2)}, {0, 1, 2}, 0},
        TargetCase{"OpponentNotesAreNotCaught",
                   {N(1000, 0), RawNote{1000, 3, 0, false, "o"}, N(2000, 3)},
                   {0, 3},
                   0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace game::songs
