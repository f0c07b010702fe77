/*
 * Checks that the preference store keeps each value as one raw file under "prefs" and replaces it
 * through a temporary file and a rename. The tests work on real files in a scratch folder and
 * compare the whole folder tree, so a stray or missing file is noticed as well as a wrong value.
 * Hooks, a forked child and a plain file in place of the folder bring about crashes and failed
 * writes. Log lines are captured to check which failures are reported and how often.
 */
#include "engine/platform/PreferenceStore.h"

#include "TempDir.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

using engine::LogCapture;
using engine::PreferenceStore;
using engine::testing::ReadFile;
using engine::testing::TempDir;
using engine::testing::WriteFile;

namespace {

class PreferenceStoreTest : public ::testing::Test {
protected:
    TempDir root;
    // Nothing creates this folder up front, so a test can tell from the tree whether the store
    // made it. The store below is built from this path, so it must be declared after it.
    std::filesystem::path dataDir = root.Path() / "data";
    PreferenceStore store{dataDir};
    std::filesystem::path Prefs() const { return dataDir / "prefs"; }
};

TEST_F(PreferenceStoreTest, RoundTripsArbitraryBytesExactly) {
    // The values include an empty one, line ends, a nul byte and bytes that are not valid UTF-8.
    // The nul needs a string with an explicit length, or the value would end there.
    const std::string values[] = {
        R"({"Coin": 120, "ListUnlockSong": [true, false], "Name": "ünïcode ✓"})",
        "",
        "first line\nsecond line\n",
        std::string("nul\0inside\xff\xfe", 13),
        std::string(100000, 'x'),
    };
    for (const auto& value : values) {
        ASSERT_TRUE(store.SetString("GameData", value));
        EXPECT_EQ(store.GetString("GameData"), value);
        EXPECT_EQ(ReadFile(Prefs() / "GameData"), value) << "the file holds the raw value, nothing added";
        EXPECT_TRUE(store.HasKey("GameData"));
    }
    // The exact tree also proves that the repeated saves left no temporary file behind.
    EXPECT_EQ(root.Tree(), (std::vector<std::string>{"data", "data/prefs", "data/prefs/GameData"}));
}

TEST_F(PreferenceStoreTest, MissingKeysAndDeletion) {
    LogCapture log;
    // A missing key reads as nullopt, which keeps it apart from a key that holds an empty string.
    EXPECT_EQ(store.GetString("Nothing"), std::nullopt);
    EXPECT_FALSE(store.HasKey("Nothing"));
    EXPECT_TRUE(store.DeleteKey("Nothing")) << "deleting a missing key is not an error";
    EXPECT_TRUE(log.Lines().empty()) << "a missing key is normal, not worth a log line";

    ASSERT_TRUE(store.SetString("Music", "1"));
    ASSERT_TRUE(store.SetString("Sound", "0"));
    EXPECT_TRUE(store.DeleteKey("Music"));
    EXPECT_EQ(store.GetString("Music"), std::nullopt);
    EXPECT_EQ(store.GetString("Sound"), "0");
}

TEST_F(PreferenceStoreTest, BadKeysAreRefusedAndNothingIsWritten) {
    WriteFile(root.Path() / "outside", "secret");
    // The keys try to leave the folder, hide the file, or use a separator, blank or nul byte.
    // "GameData.tmp-1" is refused because that form belongs to temporary files, and the last key
    // is too long at 201 characters.
    const std::string keys[] = {"../outside",
                                "..",
                                "/",
                                "/etc/passwd",
                                "",
                                ".hidden",
                                "a/b",
                                "a\\b",
                                "with space",
                                std::string("nul\0x", 5),
                                "GameData.tmp-1",
                                std::string(201, 'k')};
    for (const auto& key : keys) {
        SCOPED_TRACE(key);
        // Captured anew for each key, so an earlier refusal cannot satisfy the check for a later
        // one.
        LogCapture log;
        EXPECT_FALSE(PreferenceStore::IsValidKey(key));
        EXPECT_FALSE(store.SetString(key, "payload"));
        EXPECT_EQ(store.GetString(key), std::nullopt);
        EXPECT_FALSE(store.HasKey(key));
        EXPECT_FALSE(store.DeleteKey(key));
        EXPECT_FALSE(store.SetInt(key, 5));
        EXPECT_TRUE(log.Contains("refused")) << "each refusal says why";
    }
    EXPECT_EQ(root.Tree(), (std::vector<std::string>{"outside"})) << "not even the folder is created";
    EXPECT_EQ(ReadFile(root.Path() / "outside"), "secret");
    // Letters, digits, underscores, hyphens and dots inside the name are accepted.
    for (const char* key : {"GameData", "a", "Key_2-b.c", "v1.2"}) {
        EXPECT_TRUE(PreferenceStore::IsValidKey(key)) << key;
    }
}

TEST_F(PreferenceStoreTest, LeftoverTemporaryFileIsIgnoredThenSwept) {
    ASSERT_TRUE(store.SetString("GameData", "old"));
    // Temporary files are named after the key and a process id, so these look like the remains of
    // another process.
    WriteFile(Prefs() / "GameData.tmp-99999", "half-written new");
    WriteFile(Prefs() / "Other.tmp-99999", "another key's leftover");
    EXPECT_EQ(store.GetString("GameData"), "old");

    // A save clears the remains of its own key whatever process id they carry, and leaves those of
    // other keys alone.
    ASSERT_TRUE(store.SetString("GameData", "next"));
    EXPECT_EQ(store.GetString("GameData"), "next");
    EXPECT_EQ(root.Tree(), (std::vector<std::string>{"data", "data/prefs", "data/prefs/GameData",
                                                     "data/prefs/Other.tmp-99999"}))
        << "only the saved key's leftovers are swept";
}

TEST_F(PreferenceStoreTest, CrashBeforeRenameLeavesTheOldValue) {
    ASSERT_TRUE(store.SetString("GameData", "old"));
    // The child works on its own copy of the store object but on the same folder, so the parent
    // can look at what the crash left on disk.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The process dies between flushing the temporary file and renaming it.
        store.SetBeforeRenameHook([](const std::filesystem::path&) { ::_exit(0); });
        // The hook should end the child with status 0 in the middle of this call. Coming back from
        // it leads to status 1, which the parent treats as a failed setup. Using _exit skips
        // destructors and exit handlers, so the child does not tidy up the shared folder.
        store.SetString("GameData", "new");
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child did not reach the rename";

    EXPECT_EQ(store.GetString("GameData"), "old");
    // The name carries the child's process id, so the parent's next save has to sweep a file that
    // it did not write itself.
    auto temp = Prefs() / ("GameData.tmp-" + std::to_string(child));
    EXPECT_EQ(ReadFile(temp), "new") << "the temporary file was complete before the rename";

    ASSERT_TRUE(store.SetString("GameData", "after"));
    EXPECT_FALSE(std::filesystem::exists(temp));
    EXPECT_EQ(store.GetString("GameData"), "after");
}

TEST_F(PreferenceStoreTest, KeepAsideCopiesTheStoredValue) {
    ASSERT_TRUE(store.SetString("GameData", "{\"Coin\": 12"));
    // The copy is stored under the key, a dot and the suffix, which makes it readable as an
    // ordinary key.
    ASSERT_TRUE(store.KeepAside("GameData", "damaged-1700000000"));
    EXPECT_EQ(store.GetString("GameData.damaged-1700000000"), "{\"Coin\": 12");
    EXPECT_EQ(store.GetString("GameData"), "{\"Coin\": 12") << "the original stays until replaced";

    LogCapture log;
    EXPECT_FALSE(store.KeepAside("Missing", "damaged"));
    EXPECT_TRUE(log.Contains("Missing"));
    // Each of these suffixes would make a key that is refused; "tmp-3", for example, would give
    // "GameData.tmp-3", the form of a temporary file.
    for (const char* suffix : {"", "../x", "tmp-3", "a/b"}) {
        EXPECT_FALSE(store.KeepAside("GameData", suffix)) << suffix;
    }
    EXPECT_EQ(root.Tree(), (std::vector<std::string>{"data", "data/prefs", "data/prefs/GameData",
                                                     "data/prefs/GameData.damaged-1700000000"}));
}

// LANEFIRE_STORE_TRACE is set only for the length of one test.
class ScopedTrace {
public:
    explicit ScopedTrace(const std::filesystem::path& file) {
        ::setenv("LANEFIRE_STORE_TRACE", file.c_str(), 1);
    }
    ~ScopedTrace() { ::unsetenv("LANEFIRE_STORE_TRACE"); }
};

TEST_F(PreferenceStoreTest, SaveTraceNamesEachDocumentBeforeItIsRenamedAndIsOffByDefault) {
    const auto trace = root.Path() / "trace.txt";
    ASSERT_TRUE(store.SetString("GameData", "untraced"));
    EXPECT_FALSE(std::filesystem::exists(trace)) << "no trace unless asked for";

    // The store was built before the variable is set, so this also shows that the variable is
    // looked up when saving and not when the store is created.
    ScopedTrace on(trace);
    std::string seenAtRename;
    // Reads the trace at the moment just before the rename, which is the one point where the order
    // of the two writes can be seen.
    store.SetBeforeRenameHook([&](const std::filesystem::path&) { seenAtRename = ReadFile(trace); });
    // The hashes are FNV-1a 64 reference values, so a crash test can recompute them.
    const struct {
        const char* key;
        std::string value;
        // A trace line holds the key, the hash of the value and its length in bytes, so "foobar"
        // ends in 6 and the empty value in 0.
        std::string line;
    } saves[] = {
        {"GameData", "a", "GameData af63dc4c8601ec8c 1\n"},
        {"GameData", "foobar", "GameData 85944171f73967e8 6\n"},
        {"Music", "", "Music cbf29ce484222325 0\n"},
    };
    std::string expected;
    for (const auto& save : saves) {
        ASSERT_TRUE(store.SetString(save.key, save.value));
        // Lines are added to the end of the trace, so the expected text grows with each save.
        expected += save.line;
        EXPECT_EQ(seenAtRename, expected) << "the line is on disk before the new value is put in place";
    }
    ASSERT_TRUE(store.KeepAside("GameData", "damaged-1"));
    // Keeping a copy writes a trace line too. It has the hash and length of "foobar", the last
    // value saved under GameData, but the name of the copy.
    EXPECT_EQ(ReadFile(trace), expected + "GameData.damaged-1 85944171f73967e8 6\n");
}

TEST_F(PreferenceStoreTest, UnwritableSaveTraceIsLoggedAndTheSaveStillHappens) {
    // The parent folder does not exist, so the trace file cannot be created.
    ScopedTrace on(root.Path() / "missing-folder" / "trace.txt");
    LogCapture log;
    ASSERT_TRUE(store.SetString("GameData", "kept"));
    EXPECT_EQ(store.GetString("GameData"), "kept");
    EXPECT_TRUE(log.Contains("save trace"));
}

TEST_F(PreferenceStoreTest, IntsAreDecimalTextAndJunkReadsAsFallback) {
    ASSERT_TRUE(store.SetInt("Level", -42));
    EXPECT_EQ(ReadFile(Prefs() / "Level"), "-42");
    EXPECT_EQ(store.GetInt("Level", 7), -42);
    EXPECT_EQ(store.GetInt("Missing", 7), 7);
    // The whole text has to be a number: a leading blank, a trailing line end and a fraction all
    // give the fallback, as does a value too large for a 32-bit int.
    for (const char* junk : {"", "abc", "12abc", " 7", "7\n", "3.5", "99999999999"}) {
        ASSERT_TRUE(store.SetString("Level", junk));
        EXPECT_EQ(store.GetInt("Level", 7), 7) << '"' << junk << '"';
    }
}

TEST_F(PreferenceStoreTest, UnwritableFolderIsReportedNotFatal) {
    // A regular file cannot contain "prefs", so creating the folder fails even for a user whom
    // permission bits would not stop.
    WriteFile(root.Path() / "file", "a file where the data folder should be");
    PreferenceStore blocked(root.Path() / "file");
    LogCapture log;
    EXPECT_FALSE(blocked.SetString("GameData", "x"));
    EXPECT_TRUE(log.Contains((root.Path() / "file" / "prefs").string())) << "the log names the folder";
    EXPECT_EQ(blocked.GetString("GameData"), std::nullopt);
}

TEST_F(PreferenceStoreTest, ARunOfFailedSavesIsLoggedOnceAndNamedUntilASaveWorks) {
    const auto data = root.Path() / "file";
    WriteFile(data, "a file where the data folder should be");
    PreferenceStore blocked(data);
    LogCapture log;
    // Different keys are mixed in on purpose of the count: the run of failures belongs to the
    // store and not to a key, so all five share one log line.
    for (const char* key : {"GameData", "GameData", "LocalNotifications", "HeadlessClock", "GameData"}) {
        EXPECT_FALSE(blocked.SetString(key, "x"));
    }
    EXPECT_EQ(log.Lines().size(), 1u) << "one line for five failed saves";
    ASSERT_TRUE(blocked.WriteProblem());
    EXPECT_EQ(*blocked.WriteProblem(), "the data folder cannot be written (Not a directory)");
    EXPECT_TRUE(log.Contains((data / "prefs").string())) << "the log line names the folder";

    // With the file gone the store can create the folder, and the successful save ends the run of
    // failures.
    std::filesystem::remove(data);
    EXPECT_TRUE(blocked.SetString("GameData", "x"));
    EXPECT_FALSE(blocked.WriteProblem()) << "a save that works clears the problem";
    std::filesystem::remove_all(data);
    WriteFile(data, "blocked again");
    EXPECT_FALSE(blocked.SetString("GameData", "y"));
    // The count includes the line from the first run, so the second run added exactly one.
    EXPECT_EQ(log.Lines().size(), 2u) << "a new run of failures is logged again";
}

TEST_F(PreferenceStoreTest, ReadErrorIsLogged) {
    // The name exists but cannot be read as a file. Unlike a missing key this is logged, although
    // the caller gets nullopt in both cases.
    std::filesystem::create_directories(Prefs() / "GameData"); // a folder where the file should be
    LogCapture log;
    EXPECT_EQ(store.GetString("GameData"), std::nullopt);
    EXPECT_TRUE(log.Contains("cannot read"));
    EXPECT_FALSE(store.HasKey("GameData"));
}

} // namespace
