// Save documents with values of the right type but outside their range, as a hand edit, an old
// overflow or a broken tool leaves them: what the game keeps, what it sets aside, what it says.
#include "ProgressTestSupport.h"

#include "engine/base/Log.h"
#include "game/progress/SaveDocumentReader.h"
#include "game/progress/SaveDocumentWriter.h"
#include "game/progress/SaveLimits.h"

#include <gtest/gtest.h>

#include <functional>

using namespace game;
using namespace game::testing;

namespace {

// The score and perfect lists in MakeGood, and the JSON pieces the edits search for, spell out
// three entries each, so a change here has to be carried over to them.
constexpr int Songs = 3;

// How the start-up treated the stored document.
enum class Aside { None, Mended, Damaged };

// One row is one full run of the test: store a good record, swap one piece of its text, start the
// game again, then check the record, the set-aside copy and the log. A row needs no parsing of the
// document, because the edit is a plain text replacement.
struct Edit {
    const char* name;
    // Must match the stored text exactly, including member order where a piece spans two members;
    // only the first match is replaced. The skin and gun pieces end in a comma so that the whole
    // number is matched: without it, "CurrentBF":1 would also match the start of a 10. An empty
    // piece leaves the document untouched.
    const char* from; // a piece of the good document...
    // Has to leave well-formed JSON behind. The LastDayLogin row does this without knowing the
    // stored day: it writes 400 and hands the old value to a member called Ignored.
    const char* to;   // ...and what the edit put in its place
    bool lastGood;    // a clean start-up left a last good copy before the edit
    Aside aside;
    // Looked for as a substring, so a row may quote just the part of the warning it cares about.
    const char* logged;                        // the one warning names this (none when Aside::None)
    std::function<void(const GameData&)> kept; // what the player has after the start-up
};

// The good record the edits start from: a player some days in.
void MakeGood(GameData& d) {
    // These values are quoted again in the edits table and must change together with it. Sound is
    // not set, so the volume row relies on its default being stored as 1.0.
    d.Gold = 1200;
    d.LifeCount = 5;
    d.DailyRewardCount = 4;
    d.Music = 0.5f;
    d.PlayCount = 9;
    d.ListScoreFreeEasy = {300, 0, 0};
    d.ListPerfectFreeEasy = {4, 0, 0};
    d.GunAds.Add(Vexa_Gun::Comet, 2);
    // Six wins towards outfit 1, one towards outfit 2, and outfit 1 worn. Since an outfit needs 5,
    // wearing outfit 1 is valid and wearing outfit 2 is not, which is what the outfit rows build
    // on.
    d.CharDatas.Add(Vexa_Character::Kit, {6, 1, 1});
}

// Two treatments are told apart here. Negative gold makes the whole document damaged, so the last
// good copy is used when there is one; the other bad values are mended in place and the rest of
// the record stays. The wrapped gold value is what a 32-bit int gives for 2147483647 + 353, namely
// -2147483296.
const Edit edits[] = {
    {"valid document", "", "", true, Aside::None, nullptr,
     [](const GameData& d) {
         EXPECT_EQ(d.Gold, 1200);
         EXPECT_EQ(d.LifeCount, 5);
     }},
    {"negative lives: the life price would pay 16000", "\"LifeCount\":5", "\"LifeCount\":-3", true,
     Aside::Mended, "LifeCount: -3 is below 3, mended to 3",
     [](const GameData& d) {
         // At -3 lives the price formula gives 3000 × -3 − 7000 = -16000, a payout; at the floor
         // of 3 it gives 2000.
         EXPECT_EQ(d.LifeCount, 3);
         EXPECT_EQ(d.Gold, 1200) << "the rest is kept";
     }},
    {"no lives: a match would start without hearts", "\"LifeCount\":5", "\"LifeCount\":0", false,
     Aside::Mended, "LifeCount: 0 is below 3", [](const GameData& d) { EXPECT_EQ(d.LifeCount, 3); }},
    {"more lives than the game grants", "\"LifeCount\":5", "\"LifeCount\":2147483647", true, Aside::Mended,
     "LifeCount: 2147483647 is above 9999", [](const GameData& d) { EXPECT_EQ(d.LifeCount, 9999); }},
    {"negative gold, a good copy to fall back on", "\"Gold\":1200", "\"Gold\":-5000", true, Aside::Damaged,
     "Gold: -5000 is below 0", [](const GameData& d) { EXPECT_EQ(d.Gold, 1200) << "the last good copy's"; }},
    {"gold wrapped by an old overflow", "\"Gold\":1200", "\"Gold\":-2147483296", true, Aside::Damaged,
     "Gold: -2147483296 is below 0", [](const GameData& d) { EXPECT_EQ(d.Gold, 1200); }},
    {"negative gold and no good copy", "\"Gold\":1200", "\"Gold\":-5000", false, Aside::Damaged,
     "there is no good copy; it is used with its values held to their ranges",
     [](const GameData& d) {
         // With nothing to fall back on, the edited document itself is used, so gold is held to
         // its floor instead of returning to 1200.
         EXPECT_EQ(d.Gold, 0);
         EXPECT_EQ(d.LifeCount, 5) << "the rest of the record is not lost";
         EXPECT_EQ(d.PlayCount, 9);
     }},
    {"daily reward count below zero: no tile left to claim", "\"DailyRewardCount\":4",
     "\"DailyRewardCount\":-1", true, Aside::Mended, "DailyRewardCount: -1 is below 0, mended to 0",
     [](const GameData& d) { EXPECT_EQ(d.DailyRewardCount, 0); }},
    {"perfect rank 99", "\"ListPerfectFreeEasy\":[4,0,0]", "\"ListPerfectFreeEasy\":[4,99,0]", true,
     Aside::Mended, "ListPerfectFreeEasy[1]: 99 is above 6, mended to 6",
     [](const GameData& d) {
         // Just the entry out of range changes; its neighbours and the list's length stay.
         EXPECT_EQ(d.ListPerfectFreeEasy, (std::vector<int>{4, 6, 0}));
     }},
    {"negative best score", "\"ListScoreFreeEasy\":[300,0,0]", "\"ListScoreFreeEasy\":[300,-7,0]", true,
     Aside::Mended, "ListScoreFreeEasy[1]: -7 is below 0",
     [](const GameData& d) {
         EXPECT_EQ(d.ListScoreFreeEasy, (std::vector<int>{300, 0, 0}));
     }},
    {"volumes outside 0..1, both in one line", "\"Music\":0.5,\"Sound\":1.0", "\"Music\":5.0,\"Sound\":-1.0",
     true, Aside::Mended, "Music: 5.0 is above 1.0, mended to 1.0; Sound: -1.0 is below 0.0, mended to 0.0",
     [](const GameData& d) {
         // Exact comparison works because the limits 1.0 and 0.0 have exact float values. Two
         // members are mended here, yet they share one warning, so the count of one log line holds
         // for this row too.
         EXPECT_EQ(d.Music, 1.0f);
         EXPECT_EQ(d.Sound, 0.0f);
     }},
    {"dating count -100", "\"Progress1\":6", "\"Progress1\":-100", true, Aside::Mended,
     "CharDatas.Kit.Progress1: -100 is below 0",
     [](const GameData& d) {
         // One bad value has a second effect: with Progress1 held to 0, the worn outfit 1 no
         // longer has its 5 wins, so the look has to fall back to the basic one.
         EXPECT_EQ(d.GetCharSelectIndex(Vexa_Character::Kit), 0) << "outfit 1 is locked again at progress 0";
     }},
    {"a look that does not exist", "\"CurrentSelect\":1", "\"CurrentSelect\":7", true, Aside::Mended,
     "CharDatas.Kit.CurrentSelect: 7 is above 2",
     [](const GameData& d) { EXPECT_EQ(d.GetCharSelectIndex(Vexa_Character::Kit), 0); }},
    {"an outfit worn before it is unlocked", "\"CurrentSelect\":1", "\"CurrentSelect\":2", true,
     Aside::Mended, "CharDatas.Kit.CurrentSelect: outfit 2 is not unlocked (1 of 5), mended to 0",
     [](const GameData& d) { EXPECT_EQ(d.GetCharSelectIndex(Vexa_Character::Kit), 0); }},
    {"negative offers watched", "\"Comet\":2", "\"Comet\":-2", true, Aside::Mended,
     "GunAds.Comet: -2 is below 0",
     [](const GameData& d) { EXPECT_EQ(d.GetGunAdsWatched(Vexa_Gun::Comet), 0); }},
    {"BF wearing GF's skin", "\"CurrentBF\":1,", "\"CurrentBF\":10,", true, Aside::Mended,
     "CurrentBF: GF_Dark is another character's skin, mended to BF_Default",
     [](const GameData& d) { EXPECT_EQ(d.CurrentBF, Vexa_Skin::BF_Default); }},
    {"a skin worn but never bought", "\"CurrentGF\":0,", "\"CurrentGF\":6,", true, Aside::Mended,
     "CurrentGF: GF_Sexy is not owned, mended to GF_Default",
     [](const GameData& d) { EXPECT_EQ(d.CurrentGF, Vexa_Skin::GF_Default); }},
    {"a gun equipped but never bought", "\"CurrentGun\":0,", "\"CurrentGun\":5,", true, Aside::Mended,
     "is not owned, mended to Default",
     [](const GameData& d) { EXPECT_EQ(d.CurrentGun, Vexa_Gun::Default); }},
    {"negative play count", "\"PlayCount\":9", "\"PlayCount\":-1", true, Aside::Mended,
     "PlayCount: -1 is below 0", [](const GameData& d) { EXPECT_EQ(d.PlayCount, 0); }},
    {"no such day of the year", "\"LastDayLogin\":", "\"LastDayLogin\":400,\"Ignored\":", true, Aside::Mended,
     "LastDayLogin: 400 is no day of the year, mended to -1",
     [](const GameData& d) { EXPECT_EQ(d.LastDayLogin, 166) << "the day refresh ran: 15 June"; }},
    {"a free spin dated in the year 9999", "\"TimeLuckyWheel\":\"2026-06-14T12:00:00Z\"",
     "\"TimeLuckyWheel\":\"9999-12-31T00:00:00Z\"", true, Aside::Mended,
     "TimeLuckyWheel: 9999-12-31T00:00:00Z is later than now, mended to 2026-06-15T12:00:00Z",
     [](const GameData& d) {
         EXPECT_EQ(d.TimeLuckyWheel, DateTime::FromTimePoint(TestStart()))
             << "the free spin opens two hours after the start, not in 9999";
     }},
};

// Gives each test its own platform, hooks and run. Members are destroyed in reverse order, so the
// run goes before the hooks and the platform it was started on.
class SaveRanges : public ::testing::Test {
protected:
    TestPlatform platform;
    HookLog hooks;
    GameRun run;

    void SetUp() override { hooks.Install(); }
    // The hook set is shared by the whole program; emptying it here, before the fixture's members
    // are destroyed, keeps this test's hooks from reaching the next one.
    void TearDown() override { ProgressHooks::Current() = {}; }

    // A player's good record, stored, and (when asked) a clean start-up that made it the last good copy.
    std::string StoreGood(bool lastGood) {
        GameManager& first = run.Start(TestCatalogue(Songs));
        MakeGood(*first.Data);
        // EXPECT rather than ASSERT, because gtest's fatal checks return without a value and so
        // cannot stand in a function that returns a string.
        EXPECT_TRUE(Database::SaveData());
        if (lastGood) {
            // The second start-up reads back the document just saved; the text returned below is
            // taken after it, so it is what the edit really starts from.
            run.Start(TestCatalogue(Songs));
        } else {
            // Removed explicitly, so that the rows without a good copy do not depend on whether
            // the first start or the save left one.
            platform.Prefs().DeleteKey(Database::LastGoodKey);
        }
        return platform.Prefs().GetString(Database::Key).value_or("");
    }
    int FilesStartingWith(const std::string& prefix) const {
        int n = 0;
        for (const std::string& file : platform.Files()) {
            n += file.starts_with(prefix) ? 1 : 0;
        }
        return n;
    }
};

TEST_F(SaveRanges, EditedDocumentsAreMendedOrSetAsideAndNothingPaysOrLocksForever) {
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        // Rows share one platform. A set-aside copy from an earlier row would spoil the count
        // below, and an old last good copy would rescue a row that must have none.
        for (const std::string& file : platform.Files()) {
            platform.Prefs().DeleteKey(file);
        }
        const std::string good = StoreGood(edit.lastGood);
        std::string edited = good;
        if (*edit.from) {
            const std::size_t at = edited.find(edit.from);
            // Stops the test with the piece and the document when the writer's spelling or member
            // order has changed; otherwise replace would throw out_of_range for npos.
            ASSERT_NE(at, std::string::npos) << edit.from << " in " << good;
            edited.replace(at, std::string_view(edit.from).size(), edit.to);
        }
        // Written straight to the store, past Database::SaveData, as an edit from outside the game
        // would be.
        ASSERT_TRUE(platform.Prefs().SetString(Database::Key, edited));

        // Opened after StoreGood, so only what the start-up on the edited document logs is
        // counted.
        engine::LogCapture log;
        GameManager& manager = run.Start(TestCatalogue(Songs));
        ASSERT_TRUE(manager.Data);
        const GameData& d = *manager.Data;
        edit.kept(d);

        // What is set aside: the edited document itself, byte for byte.
        const char* prefix = edit.aside == Aside::Mended    ? "GameData.mended-"
                             : edit.aside == Aside::Damaged ? "GameData.damaged-"
                                                            : nullptr;
        // Both kinds are counted together: an edited row must leave one copy in total, the valid
        // document none.
        EXPECT_EQ(FilesStartingWith("GameData.mended-") + FilesStartingWith("GameData.damaged-"),
                  prefix ? 1 : 0);
        for (const std::string& file : platform.Files()) {
            if (prefix && file.starts_with(prefix)) {
                EXPECT_EQ(platform.Prefs().GetString(file), edited);
            }
        }
        // What is said: one line, naming the member.
        std::vector<std::string> saveLines;
        for (const auto& line : log.Lines()) {
            if (line.text.starts_with("save:")) {
                saveLines.push_back(line.text);
            }
        }
        if (edit.logged) {
            // Fatal, because the next line reads the first element.
            ASSERT_EQ(saveLines.size(), 1u);
            EXPECT_NE(saveLines[0].find(edit.logged), std::string::npos) << saveLines[0];
        } else {
            EXPECT_TRUE(saveLines.empty());
            EXPECT_EQ(platform.Prefs().GetString(Database::Key), good) << "a valid document's bytes stay";
        }

        // For every document: buying a life costs gold (3000 × lives − 7000 ≥ 2000), a match starts
        // with hearts, a daily reward tile is next, the free spin opens within two hours, and the
        // stored document now reads back clean, so nothing is set aside at the next start.
        EXPECT_GE(3000 * d.LifeCount - 7000, 2000);
        EXPECT_GE(d.Gold, 0);
        EXPECT_GE(d.DailyRewardCount, 0);
        EXPECT_LE((d.TimeLuckyWheel - DateTime::FromTimePoint(TestStart())).count(), 0);
        // Read from the store rather than from memory, which shows that the mended record was
        // written back and not just handed to the player.
        GameData stored = *ReadSaveDocument(platform.Prefs().GetString(Database::Key).value_or("")).record;
        // Holding changes its argument, so a clean result means nothing had to move. The start
        // moment is passed as now, which makes a wheel time mended to exactly that moment count as
        // not later than now.
        EXPECT_TRUE(HoldToRanges(stored, DateTime::FromTimePoint(TestStart())).Clean());
        EXPECT_EQ(stored, d);
    }
}

// Tests the rule function alone, without a platform or a start-up. It changes the record it is
// given and reports what it did, hence the copy kept for comparison.
TEST(SaveRangesRules, HoldingIsIdempotentAndKeepsValidRecords) {
    GameData valid;
    MakeGood(valid);
    GameData copy = valid;
    EXPECT_TRUE(HoldToRanges(copy).Clean());
    EXPECT_EQ(copy, valid);

    GameData bad = valid;
    bad.LifeCount = -3;
    bad.Gold = -1;
    bad.Sound = 3.0f;
    SaveRangeCheck first = HoldToRanges(bad);
    // Lives and sound are listed as mended, gold apart from them as damaged.
    EXPECT_EQ(first.mended.size(), 2u);
    EXPECT_EQ(first.damaged, std::vector<std::string>{"Gold: -1 is below 0"});
    // The second pass is clean only if the first also brought the damaged gold into range, instead
    // of merely reporting it.
    EXPECT_TRUE(HoldToRanges(bad).Clean()) << "a held record holds";
}

} // namespace
