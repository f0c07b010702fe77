/*
 * Drives saving and loading of the player's record through a test platform's preferences, checking
 * the returned record, the stored keys and the log lines. A save writes the main document alone; a
 * load that reads cleanly also copies it to the last good key when the two differ. An unreadable
 * document is set aside under a time-stamped name, and the load falls back to the last good copy
 * or, failing that, returns none. The later tests cover interrupted writes and a save with no
 * record to take.
 */
#include "ProgressTestSupport.h"

#include "engine/base/Log.h"
#include "game/progress/SaveDocumentReader.h"
#include "game/progress/SaveDocumentWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace game;
using namespace game::testing;

namespace {

// Equal gold gives equal records, so a test can rebuild the expected value instead of keeping it.
// The list and the character entry put an array and a map in the document as well as plain
// numbers.
GameData GoodRecord(int gold) {
    GameData record;
    record.Gold = gold;
    record.ListUnlockSong = {true, false};
    record.CharDatas.Add(Vexa_Character::Kit, {1, 2, 0});
    return record;
}

// One unreadable document: `text` is what gets stored, and `why` is a fragment that must turn up
// in the log line of the load.
struct Damaged {
    const char* name;
    std::string text;
    const char* why;
};

// Position and count matter here: the test without a good copy looks up entry 2 by index and
// expects exactly six set-aside files, so a new case needs its file name added there. Cutting the
// first text at 40 characters loses the closing brace, which makes it invalid JSON.
const Damaged damagedCases[] = {
    {"truncated", WriteSaveDocument(GoodRecord(5)).substr(0, 40), "not valid JSON"},
    {"unknown character", R"({"CharDatas":{"Nobody":{"Progress1":1}}})",
     R"(CharDatas: "Nobody" names no character)"},
    {"gold as text", R"({"Gold":"lots"})", "Gold: expected an integer, found string"},
    {"list of bools for guns", R"({"UnlockedGuns":[true]})", "UnlockedGuns[0]: expected an integer"},
    {"not an object", R"([{"Gold":5}])", "not an object"},
    {"gun out of range", R"({"CurrentGun":1000})", "CurrentGun: 1000 names no gun"},
};

// GoogleTest builds a new fixture for each test, so stored files do not carry over from one test
// to the next, only between cases looped within one.
class DatabaseTest : public ::testing::Test {
protected:
    TestPlatform platform;
};

} // namespace

// A missing document is the normal first start, not damage, so the load must stay silent.
TEST_F(DatabaseTest, NoDocumentLoadsNone) {
    engine::LogCapture log;
    EXPECT_FALSE(Database::LoadData());
    EXPECT_TRUE(log.Lines().empty());
}

// The copy is made by loading, not saving. The first load copies gold 10 and the second finds
// nothing new, so the count stays at 1. Gold 11 is overwritten before any load and never becomes a
// good copy; the next load takes gold 12 and brings the count to 2.
TEST_F(DatabaseTest, CleanLoadBecomesTheLastGoodCopyOncePerChange) {
    ASSERT_TRUE(Database::SaveData(GoodRecord(10)));
    platform.CountWrites();
    std::optional<GameData> loaded = Database::LoadData();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, GoodRecord(10));
    EXPECT_EQ(platform.Prefs().GetString(Database::LastGoodKey), WriteSaveDocument(GoodRecord(10)));

    ASSERT_TRUE(Database::LoadData());
    EXPECT_EQ(platform.writes["GameData.lastgood"], 1) << "an unchanged document is not copied again";
    ASSERT_TRUE(Database::SaveData(GoodRecord(11)));
    ASSERT_TRUE(Database::SaveData(GoodRecord(12)));
    EXPECT_EQ(platform.writes["GameData.lastgood"], 1) << "saving does not touch the last good copy";
    ASSERT_TRUE(Database::LoadData());
    EXPECT_EQ(platform.writes["GameData.lastgood"], 2);
    EXPECT_EQ(platform.Prefs().GetString(Database::LastGoodKey), WriteSaveDocument(GoodRecord(12)));
}

TEST_F(DatabaseTest, DamagedDocumentIsKeptAsideAndTheLastGoodCopyUsed) {
    for (const Damaged& c : damagedCases) {
        SCOPED_TRACE(c.name);
        // Without this sweep the second case would find the first one's set-aside file, and its
        // own would get a numbered suffix, because the expected time stamp is the same for every
        // case.
        for (const std::string& file : platform.Files()) {
            platform.Prefs().DeleteKey(file);
        }
        ASSERT_TRUE(Database::SaveData(GoodRecord(77)));
        ASSERT_TRUE(Database::LoadData()); // a clean start-up leaves the last good copy
        ASSERT_TRUE(platform.Prefs().SetString(Database::Key, c.text));

        // Capturing starts after the preparation, so the single line counted below belongs to the
        // failing load.
        engine::LogCapture log;
        std::optional<GameData> loaded = Database::LoadData();
        ASSERT_TRUE(loaded);
        EXPECT_EQ(*loaded, GoodRecord(77));
        ASSERT_EQ(log.Lines().size(), 1u);
        const std::string& line = log.Lines()[0].text;
        EXPECT_NE(line.find("save: GameData could not be read ("), std::string::npos) << line;
        EXPECT_NE(line.find(c.why), std::string::npos) << line;
        EXPECT_NE(line.find("kept aside as GameData.damaged-20260615T120000Z, using the last good copy"),
                  std::string::npos)
            << line;
        EXPECT_EQ(platform.Prefs().GetString("GameData.damaged-20260615T120000Z"), c.text);
        // Recovery also repairs the main key, so the next load does not meet the same damage
        // again.
        EXPECT_EQ(platform.Prefs().GetString(Database::Key), WriteSaveDocument(GoodRecord(77)))
            << "the good copy is the document again";
    }
}

// Files are deliberately left in place between cases, so the set-aside names pile up and show
// their numbering.
TEST_F(DatabaseTest, DamagedDocumentWithoutAGoodCopyGivesANewRecord) {
    for (const Damaged& c : damagedCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(platform.Prefs().SetString(Database::Key, c.text));
        engine::LogCapture log;
        EXPECT_FALSE(Database::LoadData());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].text.find(c.why), std::string::npos) << log.Lines()[0].text;
        EXPECT_NE(log.Lines()[0].text.find(", starting a new player's record"), std::string::npos);
        // A failed load must not create a last good copy, or the next case would recover from it
        // instead of returning none.
        EXPECT_FALSE(platform.Prefs().HasKey(Database::LastGoodKey));
    }
    // Each damaged document of the same second was kept under its own name.
    EXPECT_EQ(platform.Files(),
              (std::vector<std::string>{
                  "GameData", "GameData.damaged-20260615T120000Z", "GameData.damaged-20260615T120000Z-2",
                  "GameData.damaged-20260615T120000Z-3", "GameData.damaged-20260615T120000Z-4",
                  "GameData.damaged-20260615T120000Z-5", "GameData.damaged-20260615T120000Z-6"}));
    // The first file has no suffix and the second gets -2, so the third case, index 2, is found
    // under -3.
    EXPECT_EQ(platform.Prefs().GetString("GameData.damaged-20260615T120000Z-3"), damagedCases[2].text);
}

// Both texts are unreadable, the first as cut-off JSON and the second through a bool where an
// integer belongs. A single log line has to report both failures.
TEST_F(DatabaseTest, DamagedLastGoodCopyFallsBackToANewRecord) {
    ASSERT_TRUE(platform.Prefs().SetString(Database::Key, "{"));
    ASSERT_TRUE(platform.Prefs().SetString(Database::LastGoodKey, R"({"Gold":true})"));
    engine::LogCapture log;
    EXPECT_FALSE(Database::LoadData());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(
        log.Lines()[0].text.find("the last good copy could not be read either (Gold: expected an integer"),
        std::string::npos)
        << log.Lines()[0].text;
}

// The half document is written straight into the directory, past the preferences. It holds gold 4
// against the stored 3, so picking it up would show as a wrong record or a logged fault.
TEST_F(DatabaseTest, LeftoverTemporaryFileNeverHidesTheDocument) {
    ASSERT_TRUE(Database::SaveData(GoodRecord(3)));
    std::string half = WriteSaveDocument(GoodRecord(4));
    std::ofstream(platform.PrefsDir() / "GameData.tmp-4242") << half.substr(0, half.size() / 2);
    engine::LogCapture log;
    std::optional<GameData> loaded = Database::LoadData();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, GoodRecord(3));
    EXPECT_TRUE(log.Lines().empty());
}

// A child process stands in for the crash, since it can die in the middle of a save while the
// parent lives on to inspect the files.
TEST_F(DatabaseTest, CrashDuringATornWriteKeepsTheLastCompleteDocument) {
    ASSERT_TRUE(Database::SaveData(GoodRecord(3)));
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The temporary file is torn to half its length and the process dies before the rename.
        platform.Prefs().SetBeforeRenameHook([](const std::filesystem::path& temp) {
            // `_exit` skips destructors and exit handlers, so the child does no teardown on files
            // the parent still has to check. Status 0 can only come from this hook; if the save
            // returns without reaching it, the child ends with 1.
            std::filesystem::resize_file(temp, std::filesystem::file_size(temp) / 2);
            ::_exit(0);
        });
        Database::SaveData(GoodRecord(4));
        ::_exit(1);
    }
    int status = 0;
    // The parent has to wait here, or it could load before the child has torn its file.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child did not reach the rename";

    engine::LogCapture log;
    std::optional<GameData> loaded = Database::LoadData();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, GoodRecord(3));
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
    ASSERT_TRUE(Database::SaveData(GoodRecord(5)));
    // The last good copy in this list comes from the load above, not from either save.
    EXPECT_EQ(platform.Files(), (std::vector<std::string>{"GameData", "GameData.lastgood"}))
        << "the torn temporary file is swept by the next save";
}

// Called without a record, `SaveData` takes the manager's, and this world has no manager. The
// refusal must leave the main key unwritten.
TEST_F(DatabaseTest, SavingBeforeTheManagerHasARecordIsRefused) {
    engine::World world;
    world.CreateScene("Splash", 0);
    engine::LogCapture log;
    EXPECT_FALSE(Database::SaveData());
    EXPECT_TRUE(log.Contains("save: nothing saved, the progression manager has no record yet"));
    EXPECT_FALSE(platform.Prefs().HasKey(Database::Key));
}
