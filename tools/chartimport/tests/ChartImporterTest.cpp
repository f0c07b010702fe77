/*
 * Tests the importer at two levels: ImportChart on chart text in memory, and RunChartImport on
 * real files in a temporary folder. Converted charts are passed through the game's own loader, and
 * timing is judged by the sounding time the game computes, not by raw release times. A table of
 * bad inputs pins the field path that starts each error message. The command tests check exit
 * codes, printed text and which files are left behind.
 */
#include "tools/chartimport/ChartImporter.h"

#include "game/content/ChartLoader.h"
#include "game/content/ChartMath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace chartimport;
using Json = nlohmann::json;

namespace {

// A chart in the common layout, with fields we ignore and notes out of order in section 0.
const char* CommonChart = R"({"song": {"song": "Demo", "bpm": 120, "speed": 2, "needsVoices": true,
    "player1": "someone", "notes": [
      {"lengthInSteps": 16, "mustHitSection": true, "typeOfSection": 0,
       "sectionNotes": [[3000, 1, 0], [2000, 5, 250], [2500, 0, 0, "alt"], [2000, 2, 0]]},
      {"lengthInSteps": 16, "mustHitSection": false, "sectionNotes": []},
      {"mustHitSection": false, "sectionNotes": [[4000, -2, 0], [4500, 7]]}]}})";

// The chart is dumped to text and loaded again, so the tests see what the game would read. ASSERT
// macros need a function returning void, so failures are recorded with EXPECT and an empty Song is
// returned.
game::Song Load(const ImportResult& result) {
    EXPECT_TRUE(result.chart.has_value()) << result.error;
    game::ChartLoadResult loaded = game::LoadChart(result.chart ? result.chart->dump() : "", "out.json");
    EXPECT_TRUE(loaded) << loaded.error;
    return loaded ? *loaded.song : game::Song{};
}

} // namespace

TEST(ChartImporter, ReleasesEachNoteSoItReachesTheLineOnItsAuthoredTime) {
    // The values are noteDelay, startTime and shift, in field order. The command test below gives
    // the same chart and delays without --shift and expects success, so shift has nothing to move
    // here.
    const ImportResult result = ImportChart(CommonChart, ImportOptions{0.2, 1.5, true});
    const game::Song song = Load(result);
    EXPECT_FLOAT_EQ(song.bpm, 120);
    EXPECT_FLOAT_EQ(song.speed, 2);
    EXPECT_FLOAT_EQ(song.startTime, 1.5f);
    // Sorted over the whole chart; runs of one owner become one section; the empty one goes.
    std::vector<std::pair<double, int>> played; // sounding time, lane code
    for (const game::Notes& section : song.notes) {
        for (const game::SectionNotes& note : section.sectionData) {
            played.emplace_back(game::ChartMath::SoundingTime(song, note), note.pos);
        }
    }
    // The "alt" kind is left out, and so is the opponent note in the player's frame at 2 s.
    EXPECT_EQ(result.dropped, 2);
    ASSERT_EQ(played.size(), 4u);
    // The input lists 3000 ms before 2000 ms, so this order shows the sort. Lane codes -2 and 7
    // come through unchanged.
    const std::vector<std::pair<double, int>> expected = {{2.0, 2}, {3.0, 1}, {4.0, -2}, {4.5, 7}};
    for (std::size_t i = 0; i < played.size(); ++i) {
        EXPECT_NEAR(played[i].first, expected[i].first, 1e-5) << i;
        EXPECT_EQ(played[i].second, expected[i].second) << i;
    }
    EXPECT_TRUE(song.notes[0].mustHitSection);
    EXPECT_FALSE(song.notes.back().mustHitSection);
    // sectionNotes keeps the authored triple in milliseconds, while sectionData holds the release
    // times used above.
    EXPECT_EQ(song.notes[0].sectionNotes[0], (std::vector<float>{2000, 2, 0}));
}

TEST(ChartImporter, EarlyNotesFailUnlessShiftDelaysTheAudio) {
    // At speed 2 a note at 0 ms must be released at -0.75 + 0.930 = 0.180 s: fine. With
    // startTime 1 it would be released at -0.82 s.
    const char* chart = R"({"song": {"bpm": 100, "speed": 2, "notes": [
        {"mustHitSection": true, "sectionNotes": [[500, 0, 0], [100, 3, 0]]}]}})";
    // The earlier note is listed second, so the error must name sectionNotes[1]: paths follow the
    // input's order, not the sorted one.
    const ImportResult refused = ImportChart(chart, ImportOptions{0, 1, false});
    EXPECT_FALSE(refused.chart.has_value());
    // rfind with position 0 can match just at the start, which makes this a prefix test. The rest
    // of the message holds a computed delay that the test does not pin.
    EXPECT_EQ(
        refused.error.rfind(
            "song.notes[0].sectionNotes[1][0]: the note at 0.100000 s would be released before the match", 0),
        0u)
        << refused.error;

    // The noteDelay passed in is 0, so the delay in the loaded song must equal the shift alone.
    const ImportResult shifted = ImportChart(chart, ImportOptions{0, 1, true});
    const game::Song song = Load(shifted);
    EXPECT_GT(shifted.shiftedBy, 0);
    EXPECT_NEAR(song.noteDelay, shifted.shiftedBy, 1e-6);
    ASSERT_EQ(song.notes[0].sectionData.size(), 2u);
    // A release at exactly 0 shows that the audio was delayed by no more than the first note
    // needs.
    EXPECT_FLOAT_EQ(song.notes[0].sectionData[0].timeStart, 0);
    // Every note still sounds on its authored time.
    EXPECT_NEAR(game::ChartMath::SoundingTime(song, song.notes[0].sectionData[0]), 0.1, 1e-6);
    EXPECT_NEAR(game::ChartMath::SoundingTime(song, song.notes[0].sectionData[1]), 0.5, 1e-6);
}

// One row of the table below. `name` becomes part of the test's name, so it must be letters and
// digits, and `message` is the expected start of the error.
struct BadInput {
    const char* name;
    const char* text;
    std::string message;
};

class ChartImporterRefuses : public testing::TestWithParam<BadInput> {};

TEST_P(ChartImporterRefuses, NamingTheField) {
    const ImportResult result = ImportChart(GetParam().text, ImportOptions{});
    EXPECT_FALSE(result.chart.has_value());
    // Comparing a prefix lets the NotJson row leave out the parser's own wording. An error shorter
    // than the message fails the comparison instead of throwing, because substr cuts at the end.
    EXPECT_EQ(result.error.substr(0, GetParam().message.size()), GetParam().message) << result.error;
}

// Puts a valid section before the one under test, so the bad section has index 1 and its paths
// start with song.notes[1]. The pieces join as adjacent string literals, so the argument must be a
// literal too.
#define SECTIONS(s)                                                                                                \
    R"({"song": {"bpm": 120, "speed": 1.5, "notes": [{"mustHitSection": true, "sectionNotes": [[2000, 1, 0]]},)" s \
    "]}}"

// Paths count section, note, then field. In LaneTooLow the first note has no hold and must pass,
// so the error lands on sectionNotes[1][1], the lane of the second note. Rows about the song's own
// fields spell out the whole text, since SECTIONS supplies a valid bpm and speed.
INSTANTIATE_TEST_SUITE_P(
    Table, ChartImporterRefuses,
    testing::Values(
        BadInput{"LaneTooLow",
                 SECTIONS(R"({"mustHitSection": true, "sectionNotes": [[2000, 1], [2100, -8, 0]]})"),
                 "song.notes[1].sectionNotes[1][1]: lane must be a whole number 0..7 (or -1 for an event)"},
        BadInput{"LaneFraction", SECTIONS(R"({"mustHitSection": true, "sectionNotes": [[2000, 1.5, 0]]})"),
                 "song.notes[1].sectionNotes[0][1]: lane must be a whole number 0..7 (or -1 for an event)"},
        BadInput{"LaneText", SECTIONS(R"({"mustHitSection": true, "sectionNotes": [[2000, "1", 0]]})"),
                 "song.notes[1].sectionNotes[0][1]: must be a number, not a string"},
        BadInput{"NoLane", SECTIONS(R"({"mustHitSection": true, "sectionNotes": [[2000]]})"),
                 "song.notes[1].sectionNotes[0]: a note is [timeMs, lane, holdMs]"},
        BadInput{"TimeText", SECTIONS(R"({"mustHitSection": true, "sectionNotes": [["2000", 1, 0]]})"),
                 "song.notes[1].sectionNotes[0][0]: must be a number, not a string"},
        BadInput{"NegativeHold", SECTIONS(R"({"mustHitSection": true, "sectionNotes": [[2000, 1, -4]]})"),
                 "song.notes[1].sectionNotes[0][2]: hold length must be 0 or more milliseconds"},
        BadInput{"MustHitText", SECTIONS(R"({"mustHitSection": "yes", "sectionNotes": []})"),
                 "song.notes[1].mustHitSection: must be true or false, not a string"},
        BadInput{"SectionNotObject", SECTIONS("7"),
                 "song.notes[1]: a section must be an object, not a number"},
        BadInput{"NoBpm", R"({"song": {"speed": 1, "notes": []}})", "song.bpm: is missing"},
        BadInput{"ZeroSpeed", R"({"song": {"bpm": 100, "speed": 0, "notes": []}})",
                 "song.speed: must be greater than 0"},
        BadInput{"NoNotes", R"({"song": {"bpm": 100, "speed": 1}})", "song.notes: is missing"},
        BadInput{"NoSong", R"({"bpm": 100})", "song: is missing"},
        BadInput{"NotJson", R"({"song": )", "not valid JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

// gtest builds a fresh fixture for each test, so both streams start empty. The process id in the
// folder name separates test processes running at once, and TearDown empties the place for the
// next test in this one.
class ChartImportCommand : public testing::Test {
protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("lanefire-chartimport-" + std::to_string(::getpid()));
    std::ostringstream out, err;

    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string Path(const char* name) const { return (dir / name).string(); }
    // The unnamed stream closes at the end of the statement, so the file is complete before Run
    // reads it.
    void Write(const char* name, const std::string& text) const { std::ofstream(dir / name) << text; }
    // The marker tells a file that is absent from one that is empty.
    std::string Read(const char* name) const {
        std::string text;
        return game::ReadWholeFile(Path(name), text) ? text : "<missing>";
    }
    int Run(std::vector<std::string> args) { return RunChartImport(args, out, err); }
};

TEST_F(ChartImportCommand, WritesTheChartAndReportsIt) {
    Write("in.json", CommonChart);
    ASSERT_EQ(Run({Path("in.json"), Path("out.json"), "--note-delay", "0.2", "--start-time", "1.5"}), 0)
        << err.str();
    // The input has three sections, but the empty one is dropped, and two of its six notes are
    // left out. Nothing was shifted, so the line ends after the note count.
    EXPECT_EQ(out.str(), "wrote " + Path("out.json") + ": 2 sections, 4 notes\n");
    const game::ChartLoadResult loaded = game::LoadChart(Read("out.json"), "out.json");
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_FLOAT_EQ(loaded.song->noteDelay, 0.2f);
    // Only the output is left: the temporary file was renamed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()),
              2);
}

TEST_F(ChartImportCommand, BadInputLeavesAnExistingOutputAlone) {
    // Lane -9 is refused during conversion, before the command starts writing, so the old output
    // must survive.
    Write("in.json", SECTIONS(R"({"mustHitSection": true, "sectionNotes": [[2000, -9, 0]]})"));
    Write("out.json", "old");
    EXPECT_EQ(Run({Path("in.json"), Path("out.json")}), 1);
    EXPECT_EQ(
        err.str(),
        "lanefire-chartimport: " + Path("in.json") +
            ": song.notes[1].sectionNotes[0][1]: lane must be a whole number 0..7 (or -1 for an event)\n");
    EXPECT_EQ(Read("out.json"), "old");
}

TEST_F(ChartImportCommand, RefusesBadArguments) {
    Write("in.json", CommonChart);
    // The rows fail in turn on no files, one file, an option without its value, a value that is
    // not a number, an unknown option and an unreadable input.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {Path("in.json")},
        {Path("in.json"), Path("o.json"), "--note-delay"},
        {Path("in.json"), Path("o.json"), "--start-time", "soon"},
        {Path("in.json"), Path("o.json"), "--fast"},
        {Path("missing.json"), Path("o.json")}};
    for (const auto& args : cases) {
        // Clearing the stream makes each case print its own message; otherwise the first case's
        // text would satisfy the later checks.
        err.str("");
        EXPECT_EQ(Run(args), 1);
        EXPECT_FALSE(err.str().empty());
    }
    EXPECT_EQ(Read("o.json"), "<missing>");
}
