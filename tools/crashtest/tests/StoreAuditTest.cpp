/*
 * Tests the audit and the trace reader on real files in the temporary folder, without starting the
 * game. The fixture prepares three save documents; a test puts one in place, takes the baseline,
 * overwrites the file to imitate what a kill left, and compares the counts from Check. The
 * baseline must come before the overwrite, because Check judges the folder against it. The trace
 * test stands apart from the fixture and feeds its text in two parts, carrying the offset from one
 * read to the next.
 */
#include "tools/crashtest/StoreAudit.h"

#include "game/progress/GameData.h"
#include "game/progress/SaveDocumentWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace crashtest;

namespace {

// A prefs folder whose history is known: "old" was in place, a run traced saves of "mid" and
// "new", and a kill left one of several states behind.
class StoreAuditTest : public ::testing::Test {
protected:
    // The process id and test name in the path keep test processes running side by side out of
    // each other's folder. The documents come from the game's own writer, so they read back as
    // records, and their different Gold gives them different hashes.
    StoreAuditTest() {
        dir = fs::temp_directory_path() / ("lanefire-crashtest-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        game::GameData data;
        oldDoc = game::WriteSaveDocument(data);
        data.Gold = 50;
        midDoc = game::WriteSaveDocument(data);
        data.Gold = 90;
        newDoc = game::WriteSaveDocument(data);
    }
    ~StoreAuditTest() override { fs::remove_all(dir); }

    // Opening the stream empties an existing file, so this replaces a stored value whole.
    void Write(const std::string& name, const std::string& bytes) { std::ofstream(dir / name) << bytes; }
    static TracedSave Traced(const std::string& key, const std::string& bytes) {
        return {key, Fnv1a(bytes), bytes.size()};
    }

    fs::path dir;
    std::string oldDoc, midDoc, newDoc;
};

// The two accepted values depend on the last traced save. After "mid" then "new" they are mid and
// new, so finding old means a finished save was lost; after "new" alone, old is still accepted.
// The cut and junk documents match no known hash and do not read as a record either, so they count
// as both torn and unread.
TEST_F(StoreAuditTest, OnlyTheValueBeforeOrAfterTheLastSaveIsWhole) {
    const struct Case {
        const char* name;
        bool twoSaves;         // the run traced "mid" then "new", else only "new"
        const char* left;      // what the kill left as GameData: old, mid, new, cut, junk, none
        bool extraTemporaries; // two temporary files beside GameData
        int torn, lost, unread, piled;
    } cases[] = {
        {"AfterTheOnlySave", false, "new", false, 0, 0, 0, 0},
        {"BeforeTheOnlySave", false, "old", false, 0, 0, 0, 0},
        {"AfterTheLastSave", true, "new", false, 0, 0, 0, 0},
        {"BeforeTheLastSave", true, "mid", false, 0, 0, 0, 0},
        {"AFinishedSaveUndone", true, "old", false, 0, 1, 0, 0},
        {"DocumentGone", false, "none", false, 0, 1, 0, 0},
        {"HalfADocument", false, "cut", false, 1, 0, 1, 0},
        {"WholeButNotARecord", false, "junk", false, 1, 0, 1, 0},
        {"TemporariesPileUp", false, "new", true, 0, 0, 0, 1},
    };
    // Each case gets an emptied folder and its own StoreAudit, so no hash history passes from one
    // case to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        Write("GameData", oldDoc);
        StoreAudit audit(dir, "GameData");
        audit.Baseline();

        std::vector<TracedSave> saves;
        if (c.twoSaves) {
            saves.push_back(Traced("GameData", midDoc));
        }
        saves.push_back(Traced("GameData", newDoc));
        const std::string left = c.left;
        if (left == "none") {
            fs::remove(dir / "GameData");
        } else {
            Write("GameData", left == "old"   ? oldDoc
                              : left == "mid" ? midDoc
                              : left == "new" ? newDoc
                              : left == "cut" ? newDoc.substr(0, newDoc.size() / 2)
                                              : std::string("[1, 2, 3]"));
        }
        // Piling up is counted per key, so two temporary files beside GameData make one finding.
        if (c.extraTemporaries) {
            Write("GameData.tmp-11", newDoc);
            Write("GameData.tmp-12", newDoc);
        }
        const AuditFindings found = audit.Check(saves);
        EXPECT_EQ(found.torn, c.torn);
        EXPECT_EQ(found.lost, c.lost);
        EXPECT_EQ(found.unread, c.unread);
        EXPECT_EQ(found.piled, c.piled);
        EXPECT_EQ(found.keptAside, 0);
    }
}

// Each Check moves the starting point on, so these steps depend on their order. After the first
// one newDoc is the value expected without a save. The return of oldDoc is then lost rather than
// torn, because the history still knows its hash.
TEST_F(StoreAuditTest, FollowsTheStoreAcrossRunsAndSpotsAKeptAsideCopy) {
    Write("GameData", oldDoc);
    StoreAudit audit(dir, "GameData");
    audit.Baseline();
    Write("GameData", newDoc);
    EXPECT_TRUE(audit.Check({Traced("GameData", newDoc)}).Passed());
    EXPECT_TRUE(audit.Check({}).Passed()) << "a run that saved nothing leaves the document as it was";
    Write("GameData", oldDoc);
    EXPECT_EQ(audit.Check({}).lost, 1) << "an older document came back without a save";

    Write("GameData.damaged-20261223T101500Z", "{");
    EXPECT_EQ(audit.Check({}).keptAside, 1);
}

TEST(SaveTrace, ReadsWholeLinesAndLeavesACutOneForLater) {
    const fs::path file = fs::temp_directory_path() / ("lanefire-trace-" + std::to_string(::getpid()));
    // The third line stops four digits into its hash and has no line end. The first read must
    // leave the offset at 53, after the whole lines of 28 and 25 bytes.
    std::ofstream(file) << "GameData af63dc4c8601ec8c 1\nMusic cbf29ce484222325 0\nGameData 8594";
    std::size_t offset = 0;
    const std::vector<TracedSave> saves = ReadTrace(file, offset);
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[0].key, "GameData");
    EXPECT_EQ(saves[0].hash, Fnv1a("a"));
    EXPECT_EQ(saves[1].hash, Fnv1a(""));
    // Appending completes the hash to 85944171f73967e8, and the second read sees the line from its
    // beginning.
    std::ofstream(file, std::ios::app) << "4171f73967e8 6\n";
    const std::vector<TracedSave> more = ReadTrace(file, offset);
    ASSERT_EQ(more.size(), 1u);
    EXPECT_EQ(more[0].hash, Fnv1a("foobar"));
    fs::remove(file);
}

} // namespace
