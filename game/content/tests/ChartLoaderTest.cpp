/*
 * Checks how LoadChart turns chart text into a Song and how it words a refusal. ValidChart is the
 * common starting point: one test reads back its fields, the BrokenChart table changes one member
 * at a time, and the last test cuts its text at many lengths. Everything happens in memory, so the
 * file name passed to LoadChart serves only to begin the message.
 */
#include "game/content/ChartLoader.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace game;
using Json = nlohmann::json;

namespace {

// The three sections differ on purpose. The first gives every member, the second has empty lists,
// and the third leaves out lengthInSteps, sectionNotes and one length to exercise their defaults.
// Its two notes share timeStart 1.0, which shows that equal times are accepted. Each call returns
// a fresh value that a test may change.
Json ValidChart() {
    return Json::parse(R"({"song": {"noteDelay": 0.1, "startTime": 2, "endTime": 30, "bpm": 128, "speed": 1.4,
        "notes": [
          {"lengthInSteps": 16, "mustHitSection": true, "sectionNotes": [[1000, 2, 0]],
           "sectionData": [{"timeStart": 0.5, "pos": 2, "length": 0}]},
          {"lengthInSteps": 16, "mustHitSection": false, "sectionNotes": [], "sectionData": []},
          {"mustHitSection": false, "sectionData": [{"timeStart": 1.0, "pos": -5, "length": 250},
                                                    {"timeStart": 1.0, "pos": 7}]}]}})");
}

} // namespace

TEST(ChartLoader, LoadsEveryField) {
    const ChartLoadResult result = LoadChart(ValidChart().dump(), "charts/a.json");
    ASSERT_TRUE(result) << result.error;
    const Song& song = *result.song;
    // The text 0.1 has no exact binary form, so this and the other times are compared with
    // googletest's small float tolerance.
    EXPECT_FLOAT_EQ(song.noteDelay, 0.1f);
    EXPECT_FLOAT_EQ(song.startTime, 2);
    EXPECT_FLOAT_EQ(song.endTime, 30);
    EXPECT_FLOAT_EQ(song.bpm, 128);
    EXPECT_FLOAT_EQ(song.speed, 1.4f);
    ASSERT_EQ(song.notes.size(), 3u);
    EXPECT_TRUE(song.notes[0].mustHitSection);
    EXPECT_EQ(song.notes[0].lengthInSteps, 16);
    EXPECT_EQ(song.notes[0].sectionNotes, (std::vector<std::vector<float>>{{1000, 2, 0}}));
    EXPECT_TRUE(song.notes[1].sectionData.empty());
    // The third section gives no lengthInSteps, so 16 is the default here, whereas in section 0 it
    // was read from the text.
    EXPECT_EQ(song.notes[2].lengthInSteps, 16);
    ASSERT_EQ(song.notes[2].sectionData.size(), 2u);
    EXPECT_EQ(song.notes[2].sectionData[0].pos, -5);
    EXPECT_FLOAT_EQ(song.notes[2].sectionData[0].length, 250);
    // 7 is the highest lane code allowed, so this also checks that the upper limit is included.
    EXPECT_EQ(song.notes[2].sectionData[1].pos, 7);
    // The last note has no length, which must load as 0.
    EXPECT_FLOAT_EQ(song.notes[2].sectionData[1].length, 0);
}

TEST(ChartLoader, DefaultsTheOptionalTimes) {
    // The smallest chart accepted here: bpm, speed and notes are given, and an empty notes list is
    // no error.
    const ChartLoadResult result = LoadChart(R"({"song": {"bpm": 90, "speed": 2, "notes": []}})", "c.json");
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.song->noteDelay, 0);
    EXPECT_EQ(result.song->startTime, 0);
    EXPECT_EQ(result.song->endTime, 0);
}

TEST(ChartLoader, RefusesTextThatIsNotJson) {
    // Covers empty text, an object and an array cut short, and bytes that are not valid UTF-8.
    for (const char* text : {"", "{\"song\": ", "[1, 2", "\xff\xfe"}) {
        const ChartLoadResult result = LoadChart(text, "charts/x.json");
        EXPECT_FALSE(result.song.has_value());
        EXPECT_EQ(result.error.rfind("charts/x.json: not valid JSON", 0), 0u) << result.error;
    }
}

// One change to the valid chart (a member set, or removed when `value` is discarded) and the
// message that must come back.
struct BrokenChart {
    // The last part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    // A JSON pointer to the member to change; numbers in it index arrays, so
    // "/song/notes/2/sectionData/1/pos" is the pos of the second note in the third section.
    const char* pointer;
    Json value;
    // The expected message without the file name, which the test puts in front.
    std::string message;
};

// An empty class that ties the TEST_P below to its table of BrokenChart rows.
class ChartLoaderRefuses : public testing::TestWithParam<BrokenChart> {};

TEST_P(ChartLoaderRefuses, NamingFileSectionNoteAndField) {
    Json chart = ValidChart();
    const Json::json_pointer pointer(GetParam().pointer);
    if (GetParam().value.is_discarded()) {
        // Erasing needs the parent object and the member's key: for "/song/speed" these are
        // "/song" and "speed". For "/song" the parent is the whole document.
        chart[pointer.parent_pointer()].erase(pointer.back());
    } else {
        // Assigning through a pointer also creates a member that is not there yet, which is how
        // the rows for unknown fields add theirs.
        chart[pointer] = GetParam().value;
    }
    // The changed chart is turned back into text so that it takes the same path through the parser
    // as a real file.
    const ChartLoadResult result = LoadChart(chart.dump(), "charts/Tutorial-hard.json");
    EXPECT_FALSE(result.song.has_value());
    EXPECT_EQ(result.error, "charts/Tutorial-hard.json: " + GetParam().message);
}

// Marks a row that removes its member. A discarded value is distinct from JSON null, so rows with
// nullptr can still set a member to null.
const Json removed = Json::value_t::discarded;

// Each row makes one change to a chart that loads, so the whole message can be compared. Several
// values sit just past a limit: lane code -8 against a lowest of -7, and timeStart 0.99 after a
// note at 1.0. The value 1e300 fits in a double but not in a float. A bpm of 0 is refused because
// the value must be above 0, while a hold length of 0 is allowed and only -1 fails.
INSTANTIATE_TEST_SUITE_P(
    Table, ChartLoaderRefuses,
    testing::Values(
        BrokenChart{"LaneAboveRange", "/song/notes/2/sectionData/1/pos", 9,
                    "song.notes[2].sectionData[1].pos: lane code 9 is outside -7..7"},
        BrokenChart{"LaneBelowRange", "/song/notes/0/sectionData/0/pos", -8,
                    "song.notes[0].sectionData[0].pos: lane code -8 is outside -7..7"},
        BrokenChart{"LaneNotWhole", "/song/notes/0/sectionData/0/pos", 1.5,
                    "song.notes[0].sectionData[0].pos: must be a whole number"},
        BrokenChart{"LaneAsText", "/song/notes/0/sectionData/0/pos", "2",
                    "song.notes[0].sectionData[0].pos: must be a whole number, not a string"},
        BrokenChart{"LaneMissing", "/song/notes/0/sectionData/0/pos", removed,
                    "song.notes[0].sectionData[0].pos: is missing"},
        BrokenChart{"TimeGoesBack", "/song/notes/2/sectionData/1/timeStart", 0.99,
                    "song.notes[2].sectionData[1].timeStart: released before the note listed above it (times "
                    "must not decrease)"},
        BrokenChart{"TimeNotNumber", "/song/notes/2/sectionData/0/timeStart", nullptr,
                    "song.notes[2].sectionData[0].timeStart: must be a number, not null"},
        BrokenChart{"TimeTooLarge", "/song/notes/2/sectionData/0/timeStart", 1e300,
                    "song.notes[2].sectionData[0].timeStart: is too large"},
        BrokenChart{"NegativeHold", "/song/notes/2/sectionData/0/length", -1,
                    "song.notes[2].sectionData[0].length: hold length must be 0 or more milliseconds"},
        BrokenChart{"UnknownNoteField", "/song/notes/0/sectionData/0/lenght", 3,
                    "song.notes[0].sectionData[0].lenght: unknown field"},
        BrokenChart{"MustHitAsNumber", "/song/notes/1/mustHitSection", 1,
                    "song.notes[1].mustHitSection: must be true or false, not a number"},
        BrokenChart{"MustHitMissing", "/song/notes/1/mustHitSection", removed,
                    "song.notes[1].mustHitSection: is missing"},
        BrokenChart{"SectionDataMissing", "/song/notes/1/sectionData", removed,
                    "song.notes[1].sectionData: is missing"},
        BrokenChart{"RawNoteNotNumber", "/song/notes/0/sectionNotes/0/1", "x",
                    "song.notes[0].sectionNotes[0][1]: must be a number, not a string"},
        BrokenChart{"SectionNotObject", "/song/notes/1", Json::array(),
                    "song.notes[1]: must be an object, not an array"},
        BrokenChart{"StepsNotWhole", "/song/notes/1/lengthInSteps", 16.5,
                    "song.notes[1].lengthInSteps: must be a whole number"},
        BrokenChart{"ZeroBpm", "/song/bpm", 0, "song.bpm: must be greater than 0"},
        BrokenChart{"NegativeSpeed", "/song/speed", -1.4, "song.speed: must be greater than 0"},
        BrokenChart{"SpeedMissing", "/song/speed", removed, "song.speed: is missing"},
        BrokenChart{"DelayAsText", "/song/noteDelay", "0", "song.noteDelay: must be a number, not a string"},
        BrokenChart{"EndTimeNull", "/song/endTime", nullptr, "song.endTime: must be a number, not null"},
        BrokenChart{"NotesNotArray", "/song/notes", Json::object(),
                    "song.notes: must be an array, not an object"},
        BrokenChart{"UnknownSongField", "/song/tempo", 120, "song.tempo: unknown field"},
        BrokenChart{"UnknownTopField", "/extra", true, "extra: unknown field"},
        BrokenChart{"NoSong", "/song", removed, "song: is missing"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChartLoader, FuzzEntryTakesAnyBytes) {
    const std::string valid = ValidChart().dump();
    // Begins with empty input and adds 7 bytes each time, so the text breaks off inside names,
    // numbers and nested lists. The entry point must return 0 for each one, whether or not the
    // chart can be used.
    for (std::size_t cut = 0; cut <= valid.size(); cut += 7) {
        EXPECT_EQ(FuzzChartLoader(reinterpret_cast<const std::uint8_t*>(valid.data()), cut), 0);
    }
}
