// Imports into a fresh data folder: what is stored, what is refused (and that nothing is left
// then), the song library and its own best results, and the decoded audio.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFileDecoder.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SimulatedClocks.h"
#include "game/content/ChartLoader.h"
#include "game/content/ChartMath.h"
#include "game/songs/AutoCharter.h"
#include "game/songs/BackgroundImport.h"
#include "game/songs/MySongs.h"
#include "game/songs/SongImporter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <fstream>
#include <optional>
#include <thread>
#include <unistd.h>

namespace game::songs {
namespace {

namespace fs = std::filesystem;
// Ends in a slash, so a fixture's name is appended to it directly.
const std::string Fixtures = std::string(LANEFIRE_SOURCE_DIR) + "/game/songs/tests/fixtures/";

// Gives each test its own temporary root with two branches: `in` for the charts and audio a test
// prepares, `data` for what an import stores. Tests that need a second, untouched store take
// another folder under `root`, and the destructor removes the whole tree.
class SongImport : public ::testing::Test {
protected:
    SongImport() {
        std::string pattern = (fs::temp_directory_path() / "lanefire-import-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer itself, so `pattern` holds the real folder name
        // only after this call.
        if (::mkdtemp(pattern.data()) == nullptr) {
            // ASSERT_* returns from the function it stands in, which a constructor does not allow,
            // so the failure is added by hand.
            ADD_FAILURE() << "mkdtemp failed";
        }
        root = pattern;
        // Only named here, not created: an import has to make its own data folder, and Written()
        // has to cope with there being none.
        data = root / "data";
        in = root / "in";
        fs::create_directories(in);
    }
    ~SongImport() override {
        std::error_code ignored;
        // The error_code overload reports failure without throwing, so a folder that cannot be
        // removed does not raise an exception out of the destructor.
        fs::remove_all(root, ignored);
    }
    // Writes a test input under `in` and returns its full path. The name may carry a folder, as in
    // "a/cut.json"; parents are made first because ofstream does not create them.
    std::string Write(const std::string& name, const std::string& text) const {
        fs::create_directories((in / name).parent_path());
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path is returned. Binary mode keeps the bytes as given.
        std::ofstream(in / name, std::ios::binary) << text;
        return (in / name).string();
    }
    // Copies rather than links a fixture, so that a chart written beside it can name its audio by
    // bare file name.
    std::string Copy(const std::string& fixture, const std::string& name) const {
        fs::create_directories((in / name).parent_path());
        fs::copy_file(Fixtures + fixture, in / name, fs::copy_options::overwrite_existing);
        return (in / name).string();
    }
    /// Everything under the data folder, for "nothing written".
    std::vector<std::string> Written() const {
        std::vector<std::string> names;
        std::error_code ec;
        // With no data folder the iterator reports through `ec` and equals the end iterator, so
        // the list comes back empty instead of the call throwing.
        for (auto it = fs::recursive_directory_iterator(data, ec); it != fs::recursive_directory_iterator();
             ++it) {
            // Folders are passed over: an import that leaves an empty `songs` folder behind still
            // counts as having written nothing.
            if (it->is_regular_file()) {
                names.push_back(fs::relative(it->path(), data).string());
            }
        }
        return names;
    }
    fs::path root, data, in;
};

TEST_F(SongImport, StoresTheSongWholeAndKnowsItAgain) {
    const ImportOutcome first = ImportSong(Fixtures + "sm_song", "", data);
    ASSERT_TRUE(first.ok) << first.message;
    EXPECT_EQ(first.id.size(), 16u);
    // The whole sentence is compared, so the counts per difficulty and the tally of what was left
    // out are both pinned to the fixture's contents.
    EXPECT_EQ(first.message,
              "imported \"Click Steps\" as " + first.id +
                  ": EASY 2, NORMAL 2, HARD 12 notes; left out 1 notes one target cannot catch, "
                  "1 mines, 1 lifts");
    const fs::path folder = data / "songs" / first.id;
    for (const char* name : {"EASY.json", "NORMAL.json", "HARD.json", "audio.ogg", "manifest.json"}) {
        EXPECT_TRUE(fs::is_regular_file(folder / name)) << name;
    }
    // The stored audio is as long in bytes as the click track fixture; only the size is compared,
    // not the contents.
    EXPECT_EQ(fs::file_size(folder / "audio.ogg"), fs::file_size(Fixtures + "click120.ogg"));
    std::string text;
    ASSERT_TRUE(ReadWholeFile((folder / "manifest.json").string(), text));
    const nlohmann::json manifest = nlohmann::json::parse(text);
    EXPECT_EQ(manifest["title"], "Click Steps");
    EXPECT_EQ(manifest["artist"], "Lanefire Tests");
    EXPECT_EQ(manifest["hash"], first.id);
    EXPECT_EQ(manifest["source"]["format"], "stepmania");
    EXPECT_EQ(manifest["difficulties"], nlohmann::json({"EASY", "NORMAL", "HARD"}));
    EXPECT_EQ(manifest["notes"]["HARD"], 12);
    EXPECT_NEAR(manifest["audioSeconds"].get<double>(), 12.0, 1e-3);
    EXPECT_TRUE(LoadChartFile((folder / "HARD.json").string()));

    // The second import names the chart inside the folder instead of the folder itself. Both ways
    // must arrive at the same id, or one song would be stored twice.
    const ImportOutcome again = ImportSong((fs::path(Fixtures) / "sm_song" / "song.sm").string(), "", data);
    EXPECT_TRUE(again.ok);
    EXPECT_TRUE(again.already);
    EXPECT_EQ(again.id, first.id);
    EXPECT_EQ(again.message, "\"Click Steps\" is already imported as " + first.id);
    // Three charts, the audio and the manifest: the repeated import added no file.
    EXPECT_EQ(Written().size(), 5u);

    // The library lists it from its manifest, and passes over what an interrupted import left.
    fs::create_directories(data / "songs" / ".0123456789abcdef.importing-77");
    const std::vector<MySong> songs = MySongs::List(data);
    ASSERT_EQ(songs.size(), 1u);
    EXPECT_EQ(songs[0].title, "Click Steps");
    EXPECT_EQ(songs[0].notes, (std::array<int, 3>{2, 2, 12}));
    // Listing also clears the leftover away: nothing but List has run since the folder was made.
    EXPECT_FALSE(fs::exists(data / "songs" / ".0123456789abcdef.importing-77"));
    std::string error;
    const auto config = MySongs::Load(songs[0], error);
    ASSERT_TRUE(config) << error;
    EXPECT_EQ(config->Datas.size(), 3u);
    // Charts are held in the order EASY, NORMAL, HARD, so index 2 is the HARD one.
    EXPECT_EQ(config->Datas[2].Reward, 0);
    ASSERT_TRUE(config->Music);
    EXPECT_FALSE(MySongs::Find(data, "../" + first.id));
}

// The two numbers of a best result are kept as separate maxima. After (9000, 5) and then (7000, 6)
// the HARD record is (9000, 6), a pair no single play reached. Each difficulty has its own record,
// and one never played reads as (0, 0).
TEST_F(SongImport, BestResultsLiveInTheirOwnKey) {
    engine::SimulatedTimeline timeline(std::chrono::sys_days{std::chrono::year{2026} / 6 / 15});
    // The headless platform is rooted at this test's data folder, which is why the preferences can
    // be looked for under `data / "prefs"` below.
    engine::Platform::Install(engine::Platform::CreateHeadless(data, timeline));
    EXPECT_EQ(MySongs::Best("abc", Difficult::HARD), (std::pair<int, int>{0, 0}));
    MySongs::RecordBest("abc", Difficult::HARD, 9000, 5);
    MySongs::RecordBest("abc", Difficult::HARD, 7000, 6);
    MySongs::RecordBest("abc", Difficult::EASY, 100, 1);
    EXPECT_EQ(MySongs::Best("abc", Difficult::HARD), (std::pair<int, int>{9000, 6}));
    EXPECT_EQ(MySongs::Best("abc", Difficult::EASY), (std::pair<int, int>{100, 1}));
    EXPECT_EQ(MySongs::Best("abc", Difficult::NORMAL), (std::pair<int, int>{0, 0}));
    EXPECT_TRUE(fs::is_regular_file(data / "prefs" / MySongs::BestKey));
    // Recording a best for an imported song must not bring the GameData key into being.
    EXPECT_FALSE(fs::exists(data / "prefs" / "GameData"));
    // The installed platform outlives this function unless removed, while the timeline and the
    // data folder it was built on go away with the test.
    engine::Platform::Install(nullptr);
}

// A WAV header that claims `seconds` of 8-bit mono sound at 8 kHz, on a sparse file that long.
std::string LongWav(const fs::path& path, double seconds) {
    // One byte a sample at 8000 samples a second, so 1201 s comes to 9,608,000 bytes of sound.
    const auto bytes = static_cast<std::uint32_t>(seconds * 8000);
    std::string h = "RIFF";
    // WAV numbers are little-endian; shifting the bytes out one by one gives that order on
    // whatever machine the test runs.
    const auto u32 = [&h](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            h += static_cast<char>((v >> (8 * i)) & 0xff);
        }
    };
    const auto u16 = [&h](std::uint16_t v) {
        h += static_cast<char>(v & 0xff);
        h += static_cast<char>(v >> 8);
    };
    // The RIFF size counts what follows its own first 8 bytes: the other 36 bytes of the 44-byte
    // header, plus the sound.
    u32(36 + bytes);
    h += "WAVEfmt ";
    // The format block: 16 bytes long, PCM, one channel, 8000 samples and 8000 bytes a second, one
    // byte a frame, 8 bits a sample. The fields are positional, so their order and widths must
    // stay as they are.
    u32(16), u16(1), u16(1), u32(8000), u32(8000), u16(1), u16(8);
    h += "data";
    u32(bytes);
    std::ofstream(path, std::ios::binary) << h;
    // Grows the file to the length the header claims; the added bytes read as zero. The header
    // must already be written and closed, as it is by the end of the statement above.
    fs::resize_file(path, 44 + bytes);
    return path.string();
}

std::string OsuWith(const std::string& audio, int notes, int firstMs = 1000) {
    std::string text =
        "[General]\nAudioFilename: " + audio + "\nMode: 3\n[Difficulty]\nCircleSize:4\n[HitObjects]\n";
    for (int i = 0; i < notes; ++i) {
        text += "64,192," + std::to_string(firstMs + i) + ",1,0,0:0:0:0:\n";
    }
    return text;
}

TEST_F(SongImport, RefusesBadInputClearlyAndWritesNothing) {
    Copy("click120.ogg", "a/click120.ogg");
    Copy("not_audio.ogg", "a/not_audio.ogg");
    const std::string audio = (in / "a" / "click120.ogg").string();
    std::string chart;
    // Read as text so that the truncated case can cut a real chart in half.
    ASSERT_TRUE(ReadWholeFile(Fixtures + "click120.json", chart));
    // `path` and `audio` go to ImportSong as they are; the JSON charts are given their audio,
    // while the osu and StepMania ones are to name it themselves. `name` only labels a failure.
    struct Case {
        const char* name;
        std::string path;
        std::string audio;
        std::string message; // a part of the refusal
    };
    // Building this list already writes the chart files, through the Write calls in it. The
    // oversized inputs are finished after it, since they need files or folders it creates.
    std::vector<Case> cases = {
        {"Truncated", Write("a/cut.json", chart.substr(0, chart.size() / 2)), audio,
         "cut.json: not valid JSON"},
        {"HugeOsuType", Write("a/type.osu", OsuWith("click120.ogg", 3) + "64,192,1500,1e123,0\n"), "",
         "type.osu: line 10: type 1e123 is not a whole number 0..255"},
        {"HugeOsuMode",
         Write("a/mode.osu",
               "[General]\nAudioFilename: click120.ogg\nMode: 1e88\n[Difficulty]\nCircleSize:4\n"
               "[HitObjects]\n64,192,1000,1,0\n"),
         "", "mode.osu: line 3: Mode 1e88 is not osu!mania (Mode: 3)"},
        {"TruncatedOsu", Write("a/cut.osu", OsuWith("click120.ogg", 3) + "64,192,17"), "",
         "cut.osu: line 10: a hit object is x,y,time,type,hitSound"},
        // A number beyond any type: the JSON reader calls it out of range, not a syntax error.
        {"HugeNumber", Write("a/huge.json", R"({"song": {"bpm": 120, "speed": 8e888, "notes": []}})"), audio,
         "huge.json: not valid JSON"},
        // A time far beyond any audio is refused before it is charted.
        {"HugeTime",
         Write("a/far.json", R"({"song": {"bpm": 120, "notes": [{"mustHitSection": true, "sectionNotes": )"
                             R"([[4000, 0, 0], [4.5e27, 1, 0]]}]}})"),
         audio, "past the end of the audio"},
        {"WrongType", Write("a/type.json", R"({"song": {"bpm": "fast", "notes": []}})"), audio,
         "type.json: song.bpm: must be a number, not a string"},
        {"WrongSongType", Write("a/song.json", R"({"song": 7, "bpm": 120, "notes": []})"), audio,
         "song.json: song: must be the song record or its name, not a number"},
        {"TooBigChart", Write("a/big.osu", ""), "",
         "big.osu: 65.0 MB is over the 64.0 MB limit for a chart file"},
        {"TooBigAudio", Write("b/song.osu", OsuWith("huge.ogg", 4)), "",
         "huge.ogg: 201.0 MB is over the 200.0 MB limit for an audio file"},
        {"TooLongAudio", Write("c/song.osu", OsuWith("long.wav", 4)), "",
         "long.wav: 1201 s of audio is over the limit of 20 minutes"},
        {"TooManyNotes", Write("a/many.osu", OsuWith("click120.ogg", 20001)), "",
         "many.osu: line 20007: more than 20000 notes (the limit for one difficulty)"},
        {"PastTheAudio", Write("a/late.osu", OsuWith("click120.ogg", 2, 14001)), "",
         "late.osu: line 7: a note at 14.001000 s is past the end of the audio (12.000000 s) by more than 2 "
         "s"},
        {"BeforeTheAudio",
         Write("a/early.sm", "#MUSIC:click120.ogg;\n#OFFSET:5;\n#BPMS:0=120;\n"
                             "#NOTES:dance-single:x:Hard:1:0:\n1000\n;\n"),
         "", "early.sm: line 5: a note at -5.000000 s comes more than 2 s before the audio starts"},
        {"MissingAudio",
         Write("a/gone.sm", "#MUSIC:gone.ogg;\n#BPMS:0=120;\n#NOTES:dance-single:x:Hard:1:0:\n1000\n;"), "",
         "gone.sm: the audio " + (in / "a" / "gone.ogg").string() + " is not there (#MUSIC)"},
        {"NoAudioNamed",
         Write("a/mute.osu", "[General]\nMode: 3\n[Difficulty]\nCircleSize:4\n[HitObjects]\n"), "",
         "mute.osu: no audio: AudioFilename is missing (or name it with --audio FILE)"},
        {"NotAudio",
         Write("a/text.sm", "#MUSIC:not_audio.ogg;\n#BPMS:0=120;\n#NOTES:dance-single:x:Hard:1:0:\n1000\n;"),
         "", "not_audio.ogg: not an audio file this game can read"},
        {"NoPlayableNotes", Write("a/quiet.json", R"({"song": {"bpm": 120, "notes": [
             {"mustHitSection": false, "sectionNotes": [[1000, 1, 0], [2000, -1, "Flash", ""]]}]}})"),
         audio, "quiet.json: no playable notes (left out: 1 event notes)"},
        {"AudioThatIsNot", (in / "a" / "not_audio.ogg").string(), "",
         "not_audio.ogg: not an audio file this game can read"},
        {"NoChart", (in / "a" / "nothing").string(), "", "nothing: no such file or folder"},
    };
    // Sizes are reported in units of 2^20 bytes, so 65 << 20 reads as 65.0 MB, just over the
    // limit. The list above wrote big.osu with no text; resizing must follow, or that Write would
    // cut it back.
    fs::resize_file(in / "a" / "big.osu", 65LL << 20);
    // One byte of no audio format at all: the expected refusal speaks of the size, so the size has
    // to be checked before the contents are decoded.
    std::ofstream(in / "b" / "huge.ogg") << "x";
    fs::resize_file(in / "b" / "huge.ogg", 201LL << 20);
    // At about 9.6 MB this is far below the size limit for audio, so the refusal can only come
    // from the length, one second over 20 minutes.
    LongWav(in / "c" / "long.wav", 1201);
    for (const Case& c : cases) {
        const ImportOutcome outcome = ImportSong(c.path, c.audio, data);
        EXPECT_FALSE(outcome.ok) << c.name;
        EXPECT_NE(outcome.message.find(c.message), std::string::npos) << c.name << ": " << outcome.message;
        // The cases share one data folder. Checking after each one names the case that left a
        // file; checked only at the end, it could be any of them.
        EXPECT_EQ(Written(), std::vector<std::string>{}) << c.name;
    }
}

TEST_F(SongImport, ANoteJustBeforeTheAudioIsPlayedOnTime) {
    Copy("click120.ogg", "a/click120.ogg");
    // An offset of 0.5 puts beat 0 at -0.5 s. At 120 BPM a beat lasts 0.5 s, and two rows split a
    // four-beat measure into steps of two beats, so the second note falls at -0.5 + 1.0 = 0.5 s.
    // Half a second early is within the 2 s allowed; the 5 s case above is not.
    const std::string sm = Write("a/early.sm", "#MUSIC:click120.ogg;\n#OFFSET:0.5;\n#BPMS:0=120;\n"
                                               "#NOTES:dance-single:x:Hard:1:0:\n1000\n0100\n;\n");
    const ImportOutcome outcome = ImportSong(sm, "", data);
    ASSERT_TRUE(outcome.ok) << outcome.message;
    const ChartLoadResult chart = LoadChartFile((data / "songs" / outcome.id / "HARD.json").string());
    ASSERT_TRUE(chart) << chart.error;
    // The audio waits: the first note reaches the line half a second before the audio starts.
    const auto& notes = chart.song->notes[0].sectionData;
    // Asserted, not just expected, because both notes are indexed below.
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_NEAR(ChartMath::SoundingTime(*chart.song, notes[0]), -0.5, 1e-4);
    EXPECT_NEAR(ChartMath::SoundingTime(*chart.song, notes[1]), 0.5, 1e-4); // two rows: beat 2
    // The sounding time may be negative, but the stored start on the match clock may not.
    EXPECT_GE(notes[0].timeStart, 0);
}

TEST_F(SongImport, AFailedWriteLeavesNothing) {
    // The songs folder cannot be made: a file is in its way.
    fs::create_directories(data);
    std::ofstream(data / "songs") << "in the way";
    const ImportOutcome outcome = ImportSong(Fixtures + "osu_song", "", data);
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.message.find("songs: cannot create"), std::string::npos) << outcome.message;
    // The one entry is the obstacle this test put there, so the import added nothing beside it.
    EXPECT_EQ(Written(), std::vector<std::string>{"songs"});
}

// Stepped a unit at a time, an import goes through its stages in order with its share of the work
// only growing, and stores what the import in one go stores; stopped halfway it stores nothing.
TEST_F(SongImport, StepsThroughItsStagesAndStopsCleanly) {
    const std::string audio = Copy("click120.ogg", "clicks/click120.ogg");
    // The job is given an audio file and no chart, so it has to analyse the sound and chart it
    // before storing.
    ImportJob job(audio, "", data);
    std::vector<ImportStage> stages;
    float last = 0;
    int steps = 0;
    // Step does at most the given units of work and returns true once the job is over, so the body
    // runs only while work remains.
    while (!job.Step(1)) {
        const ImportProgress now = job.Progress();
        EXPECT_GE(now.fraction, last) << ImportStageText(now.stage);
        last = now.fraction;
        // A stage is noted only when it changes, so a job that fell back to an earlier stage would
        // show up as an extra entry.
        if (stages.empty() || stages.back() != now.stage) {
            stages.push_back(now.stage);
        }
        // Makes a job that never ends fail the test instead of hanging it.
        ASSERT_LT(++steps, 1000);
    }
    // Done is not among them: the step that reaches it ends the loop before progress is read
    // again.
    EXPECT_EQ(stages, (std::vector<ImportStage>{ImportStage::Analysing, ImportStage::Charting,
                                                ImportStage::Storing}));
    EXPECT_GT(steps, 60) << "the 12 s file is analysed in blocks, not at once";
    ASSERT_TRUE(job.Outcome().ok) << job.Outcome().message;
    EXPECT_EQ(job.Progress().stage, ImportStage::Done);
    EXPECT_FLOAT_EQ(job.Progress().fraction, 1.0f);
    const fs::path stored = data / "songs" / job.Outcome().id;
    // Goes to a different data folder; in the same one the song would be found already imported
    // and there would be no second set of files to compare.
    const ImportOutcome again = ImportSong(audio, "", root / "other");
    ASSERT_TRUE(again.ok) << again.message;
    EXPECT_EQ(again.id, job.Outcome().id);
    for (const char* file : {"EASY.json", "NORMAL.json", "HARD.json"}) {
        std::ifstream a(stored / file), b(root / "other" / "songs" / again.id / file);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}),
                  std::string(std::istreambuf_iterator<char>(b), {}))
            << file << " differs between a stepped import and one in one go";
    }

    // The flag is shared between the test and each token made from it, so setting it once is seen
    // by the next Step.
    auto stop = std::make_shared<std::atomic<bool>>(false);
    ImportJob stopped(Copy("tones.ogg", "tones/tones.ogg"), "", root / "stopped");
    for (int i = 0; i < 5; ++i) {
        // Five units must not be enough to finish, or there would be nothing left to stop.
        ASSERT_FALSE(stopped.Step(1, engine::StopToken(stop)));
    }
    stop->store(true);
    // A cancelled job counts as over, so Step returns true here; that it failed is told by
    // Outcome.
    EXPECT_TRUE(stopped.Step(1, engine::StopToken(stop)));
    EXPECT_FALSE(stopped.Outcome().ok);
    EXPECT_NE(stopped.Outcome().message.find("cancelled; nothing was stored"), std::string::npos)
        << stopped.Outcome().message;
    // The songs folder may be missing or empty, but a half-written song in it fails, hidden or
    // not. Existence is tested first because is_empty throws on a missing path.
    EXPECT_FALSE(fs::exists(root / "stopped" / "songs") && !fs::is_empty(root / "stopped" / "songs"));
}

// Polls as a frame loop does until the worker is done. The bound only keeps a hung worker from
// hanging the suite: a loaded machine or a sanitizer build may take many times longer than an
// idle one.
std::optional<ImportOutcome> AwaitOutcome(BackgroundImport& import) {
    // The steady clock is not moved by changes to the system time, so the limit is a true five
    // minutes.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    std::optional<ImportOutcome> outcome;
    // Polls before looking at the clock, so an outcome that is ready is taken even when time is
    // up. Without one, the caller gets an empty optional.
    while (!(outcome = import.Poll()) && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return outcome;
}

// Off the frame: on a worker it finishes while the caller keeps polling, a cancel stores nothing;
// with loads awaited (headless) it goes a slice a look, the same slices on every run.
TEST_F(SongImport, BackgroundImportRunsOffTheFrame) {
    const std::string clicks = Copy("click120.ogg", "clicks/click120.ogg");
    BackgroundImport import;
    import.Start(clicks, "", data);
    std::optional<ImportOutcome> outcome = AwaitOutcome(import);
    ASSERT_TRUE(outcome && outcome->ok) << (outcome ? outcome->message : "never finished");
    // Once Poll has handed over the outcome the import is idle, and the same object is started
    // again below.
    EXPECT_FALSE(import.Running());

    import.Start(Copy("tones.ogg", "tones/tones.ogg"), "", data);
    import.Cancel();
    outcome = AwaitOutcome(import);
    // A cancel still produces an outcome, a failed one, so a caller that keeps polling is told the
    // end of it.
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->ok);
    EXPECT_NE(outcome->message.find("cancelled"), std::string::npos) << outcome->message;
    // The one song is the click track from the first import, which the cancel must not touch.
    EXPECT_EQ(MySongs::List(data).size(), 1u) << "the cancelled import left nothing";

    // This switch is global to the process, so it is turned back off after the runs. An ASSERT in
    // between would return early and leave it on for later tests.
    engine::AudioClip::SetLoadsAwaitedOnLook(true);
    std::vector<std::vector<float>> runs;
    for (int run = 0; run < 2; ++run) {
        BackgroundImport sliced;
        // Each run stores into its own folder; with a shared one the second would find the song
        // already there and take fewer slices.
        sliced.Start(clicks, "", root / ("sliced" + std::to_string(run)));
        runs.emplace_back();
        // Poll is what moves the work along here, one slice a call. The fraction is recorded after
        // each unfinished one, and the count bounds a run that never ends.
        for (int look = 0; look < 1000 && !sliced.Poll(); ++look) {
            runs.back().push_back(sliced.Progress().fraction);
        }
    }
    engine::AudioClip::SetLoadsAwaitedOnLook(false);
    EXPECT_GT(runs[0].size(), 5u) << "a 12 s file takes several slices";
    // The floats are compared exactly on purpose: equal slices must give equal fractions, with no
    // dependence on timing.
    EXPECT_EQ(runs[0], runs[1]) << "the same progress at the same look";
    EXPECT_TRUE(std::is_sorted(runs[0].begin(), runs[0].end()));
}

// The click track: 24 clicks of 30 ms, one every 0.5 s, 12 s at 44.1 kHz stereo.
struct AudioCase {
    const char* file;
    double lengthTolerance; ///< seconds (MP3 frames pad the end)
    double clickTolerance;  ///< seconds
};

class DecodedAudio : public ::testing::TestWithParam<AudioCase> {};

TEST_P(DecodedAudio, HasTheLengthRateAndClicksOfTheTrack) {
    engine::AudioFileInfo info;
    ASSERT_EQ(engine::ProbeAudioFile(Fixtures + GetParam().file, info), "");
    EXPECT_EQ(info.sampleRate, 44100);
    EXPECT_EQ(info.channels, 2);
    EXPECT_NEAR(info.Seconds(), 12.0, GetParam().lengthTolerance);

    engine::Pcm16 pcm;
    ASSERT_EQ(engine::DecodeAudioFile(Fixtures + GetParam().file, pcm), "");
    EXPECT_EQ(pcm.channels, 2);
    // Decoding resamples to the engine's own rate, so the length is worked out with that rate and
    // not with the one probed from the file.
    EXPECT_NEAR(double(pcm.Frames()) / engine::AudioSampleRate, 12.0, GetParam().lengthTolerance);
    // Each click starts on its beat at the engine's rate: the first loud sample after each
    // quiet stretch.
    std::vector<double> onsets;
    // Holds the frame of the last loud sample. Starting it a second before the track lets the
    // click at frame 0 count as an onset.
    std::int64_t quietSince = -engine::AudioSampleRate;
    for (std::int64_t f = 0; f < pcm.Frames(); ++f) {
        // Samples are interleaved in stereo, so index 2 * f is the first channel of frame f.
        const bool loud = std::abs(pcm.samples[static_cast<std::size_t>(2 * f)]) > 3000;
        // A click lasts 30 ms, so the quiet samples within its own wave stay below the tenth of a
        // second required, while the gap of about 470 ms to the next click exceeds it.
        if (loud && f - quietSince > engine::AudioSampleRate / 10) {
            onsets.push_back(double(f) / engine::AudioSampleRate);
        }
        // Must come after the test above: updated first, the distance would be zero at each loud
        // sample and no onset would be found.
        if (loud) {
            quietSince = f;
        }
    }
    ASSERT_EQ(onsets.size(), 24u);
    for (std::size_t i = 0; i < onsets.size(); ++i) {
        // Click 3, for example, is due at 1.5 s.
        EXPECT_NEAR(onsets[i], 0.5 * double(i), GetParam().clickTolerance) << "click " << i;
    }
    EXPECT_NE(engine::DecodeAudioFile(Fixtures + "not_audio.ogg", pcm), "");
    // `pcm` still held the click track before this call, so a failed decode has to clear what was
    // there.
    EXPECT_TRUE(pcm.samples.empty());
}

// Test names may not contain a dot, so only the extension is used: "click120." is 9 characters,
// which leaves "ogg" or "mp3".
INSTANTIATE_TEST_SUITE_P(Files, DecodedAudio,
                         ::testing::Values(AudioCase{"click120.ogg", 0.001, 0.002},
                                           AudioCase{"click120.mp3", 0.06, 0.003}),
                         [](const auto& info) { return std::string(info.param.file).substr(9, 3); });

// The click track charted without a chart: EASY sits on the clicks.
TEST_P(DecodedAudio, ChartsTheClicks) {
    // Charting from audio is an optional part of the build. Without it the test is skipped, not
    // failed.
    if (!CanChartAudio()) {
        GTEST_SKIP() << "built without aubio";
    }
    const ReadSong song = ChartAudio(Fixtures + GetParam().file);
    ASSERT_TRUE(song.charts[0] && song.charts[1] && song.charts[2]);
    const auto& easy = song.charts[0]->notes;
    ASSERT_GE(easy.size(), 5u);
    int onClick = 0;
    for (const RawNote& note : easy) {
        // Rounds to the closest multiple of 500 ms. A note at 1012 ms belongs to the click at 1000
        // and is 12 ms off, which counts; one at 1020 ms does not.
        const double nearest = std::round(note.timeMs / 500.0) * 500.0;
        onClick += std::fabs(note.timeMs - nearest) <= 15.0 ? 1 : 0;
        EXPECT_EQ(note.holdMs, 0) << "a 30 ms click is no held sound";
    }
    // At least 95 percent, in whole numbers to avoid rounding: of 20 notes, 19 must sit on a
    // click, since 1900 >= 1900.
    EXPECT_GE(onClick * 100, 95 * static_cast<int>(easy.size())) << onClick << " of " << easy.size();
    // A harder chart may have as many notes as an easier one but not fewer.
    EXPECT_LE(easy.size(), song.charts[1]->notes.size());
    EXPECT_LE(song.charts[1]->notes.size(), song.charts[2]->notes.size());
    // Clicks 0.5 s apart make 120 beats a minute; half or double that tempo would fail.
    EXPECT_NEAR(song.charts[2]->bpm, 120, 2);
}

TEST(AutoCharter, HeldSoundsBecomeHolds) {
    if (!CanChartAudio()) {
        GTEST_SKIP() << "built without aubio";
    }
    // Ten tones of 0.8 s, one every 1.2 s.
    const ReadSong song = ChartAudio(Fixtures + "tones.ogg");
    for (std::size_t d = 0; d < 3; ++d) {
        ASSERT_TRUE(song.charts[d]);
        const auto& notes = song.charts[d]->notes;
        // The tones are far enough apart that even EASY keeps all ten, so each difficulty has the
        // same count.
        ASSERT_EQ(notes.size(), 10u) << d;
        for (std::size_t i = 0; i < notes.size(); ++i) {
            EXPECT_NEAR(notes[i].timeMs, 1200.0 * double(i), 15) << d << " " << i;
            // Accepts holds of 700 to 850 ms, a range that takes in the tone's own 800 ms and
            // leaves more room for an early end than a late one.
            EXPECT_NEAR(notes[i].holdMs, 775, 75) << d << " " << i;
        }
    }
}

} // namespace
} // namespace game::songs
