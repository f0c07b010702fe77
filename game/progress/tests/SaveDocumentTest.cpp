/*
 * Pins down the text form of the player's record: exact output, exact reading, error messages and
 * behaviour on damaged input. Two documents written by hand serve as the reference, one for a
 * record with its fields set and one for a fresh record, so writer and reader are each checked
 * against fixed text and not only against each other. Round trips then cover dates and floats,
 * where a small change of spelling could lose information. The remaining tests feed the reader
 * incomplete, wrong or corrupted text, and give the writer enumeration values it must leave out
 * because the reader would refuse them.
 */
#include "ProgressTestSupport.h"
#include "game/progress/FloatText.h"
#include "game/progress/FuzzLoadSaveDocument.h"
#include "game/progress/SaveDocumentReader.h"
#include "game/progress/SaveDocumentWriter.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>

using namespace game;

namespace {

// Text that does not parse is reported as a test failure, and a default date is returned so the
// caller can go on.
DateTime Date(const char* text) {
    std::optional<DateTime> date = DateTime::Parse(text);
    EXPECT_TRUE(date.has_value()) << text;
    return date.value_or(DateTime());
}

// Every field away from its default, maps added out of member order.
GameData FullRecord() {
    GameData d;
    d.Gold = 1234;
    d.ListUnlockSong = {true, false, true};
    d.ListScoreStoryEasy = {1, 2, 3};
    d.ListScoreStoryNormal = {4, 5, 6};
    d.ListScoreStoryHard = {7, 8, 9};
    d.ListScoreFreeEasy = {10, 11, 12};
    d.ListScoreFreeNormal = {13, 14, 15};
    // The negative last entry checks that the sign survives.
    d.ListScoreFreeHard = {16, 17, -18};
    d.EndlessScore = 5;
    d.ListPerfectStoryEasy = {1, 0, 6};
    d.ListPerfectStoryNormal = {2, 3, 4};
    d.ListPerfectStoryHard = {5, 6, 1};
    d.ListPerfectFreeEasy = {0, 0, 1};
    d.ListPerfectFreeNormal = {3, 3, 3};
    d.ListPerfectFreeHard = {6, 5, 4};
    // Seven fraction digits are the finest step these dates carry, and the offset has to be kept
    // as written instead of being converted to UTC.
    d.TimeLuckyWheel = Date("2026-12-23T10:15:00.1234567+07:00");
    d.CurrentGun = Vexa_Gun::Nova;
    d.UnlockedGuns = {Vexa_Gun::Popper, Vexa_Gun::Fortissimo};
    // Comet goes in before Popper although its enumeration value is higher; the document must list
    // them in this order, since the maps keep insertion order.
    d.GunAds.Add(Vexa_Gun::Comet, 2);
    d.GunAds.Add(Vexa_Gun::Popper, 1);
    d.CurrentBF = Vexa_Skin::BF_Neo;
    d.CurrentGF = Vexa_Skin::GF_Dark;
    d.UnlockedSkins = {Vexa_Skin::BF_Neo, Vexa_Skin::GF_Dark};
    d.LifeCount = 7;
    d.DailyRewardCount = 9;
    d.TimeClaimDailyReward = Date("2026-01-02T03:04:05.5Z");
    // Neither 0.3 nor 0.05 has an exact binary form, so the writer has to find the short text and
    // not print the digits of the widened double.
    d.Music = 0.3f;
    d.Sound = 0.05f;
    d.Haptic = false;
    d.ShowGun = false;
    d.PlayCount = 42;
    d.IsShowRate = true;
    d.RequestedPN = true;
    d.EnablePN = true;
    d.AndroidPNIndexes.Add(PushNotificationType::REMIND_COMEBACK, 7);
    d.AndroidPNIndexes.Add(PushNotificationType::LUCKY_WHEEL, 3);
    d.ImpressionInter = 1;
    d.ImpressionReward = 2;
    d.ImpressionBanner = 3;
    d.TrackedLevelEngagePassed = true;
    d.TrackedImpdauInter = true;
    d.TrackedImpdauReward = true;
    d.TrackedImpdauBanner = true;
    // The stored IDs are 5, 4 and 0, so sorting the list by quest would show up in the comparison.
    d.QuestDatas = {QuestData(Vexa_DailyQuest::Login), QuestData(Vexa_DailyQuest::SpinWheel),
                    QuestData(Vexa_DailyQuest::Online)};
    // The three entries cover the three statuses. In the document DONE is 1, an entry left at its
    // initial DOING is 2, and CLAIMED is 0, so these numbers must not change or old saves would be
    // misread.
    d.QuestDatas[0].Progress = 1;
    d.QuestDatas[0].Status = QuestStatus::DONE;
    d.QuestDatas[1].Progress = 2;
    d.QuestDatas[2].Status = QuestStatus::CLAIMED;
    // The values are Progress1, Progress2 and CurrentSelect, in that order.
    d.CharDatas.Add(Vexa_Character::Yara, {5, 4, 1});
    d.CharDatas.Add(Vexa_Character::Marlo, {0, 5, 2});
    d.LastDayLogin = 357;
    return d;
}

// Written out by hand from the field table; values as set in FullRecord.
const std::string fullDocument =
    R"({"Gold":1234,"ListUnlockSong":[true,false,true],"ListScoreStoryEasy":[1,2,3],)"
    R"("ListScoreStoryNormal":[4,5,6],"ListScoreStoryHard":[7,8,9],"ListScoreFreeEasy":[10,11,12],)"
    R"("ListScoreFreeNormal":[13,14,15],"ListScoreFreeHard":[16,17,-18],"EndlessScore":5,)"
    R"("ListPerfectStoryEasy":[1,0,6],"ListPerfectStoryNormal":[2,3,4],"ListPerfectStoryHard":[5,6,1],)"
    R"("ListPerfectFreeEasy":[0,0,1],"ListPerfectFreeNormal":[3,3,3],"ListPerfectFreeHard":[6,5,4],)"
    R"("TimeLuckyWheel":"2026-12-23T10:15:00.1234567+07:00","CurrentGun":12,"UnlockedGuns":[1,27],)"
    R"("GunAds":{"Comet":2,"Popper":1},"CurrentBF":3,"CurrentGF":10,"UnlockedSkins":[3,10],"LifeCount":7,)"
    R"("DailyRewardCount":9,"TimeClaimDailyReward":"2026-01-02T03:04:05.5Z","Music":0.3,"Sound":0.05,)"
    R"("Haptic":false,"ShowGun":false,"PlayCount":42,"IsShowRate":true,"RequestedPN":true,"EnablePN":true,)"
    R"("AndroidPNIndexes":{"REMIND_COMEBACK":7,"LUCKY_WHEEL":3},"ImpressionInter":1,"ImpressionReward":2,)"
    R"("ImpressionBanner":3,"TrackedLevelEngagePassed":true,"TrackedImpdauInter":true,)"
    R"("TrackedImpdauReward":true,"TrackedImpdauBanner":true,)"
    R"("QuestDatas":[{"ID":5,"Progress":1,"Status":1},{"ID":4,"Progress":2,"Status":2},)"
    R"({"ID":0,"Progress":0,"Status":0}],)"
    R"("CharDatas":{"Yara":{"Progress1":5,"Progress2":4,"CurrentSelect":1},)"
    R"("Marlo":{"Progress1":0,"Progress2":5,"CurrentSelect":2}},"LastDayLogin":357})";

// A freshly constructed record: every default, both dates the minimum, floats with their point.
const std::string freshDocument =
    R"({"Gold":0,"ListUnlockSong":[],"ListScoreStoryEasy":[],"ListScoreStoryNormal":[],)"
    R"("ListScoreStoryHard":[],"ListScoreFreeEasy":[],"ListScoreFreeNormal":[],"ListScoreFreeHard":[],)"
    R"("EndlessScore":0,"ListPerfectStoryEasy":[],"ListPerfectStoryNormal":[],"ListPerfectStoryHard":[],)"
    R"("ListPerfectFreeEasy":[],"ListPerfectFreeNormal":[],"ListPerfectFreeHard":[],)"
    R"("TimeLuckyWheel":"0001-01-01T00:00:00","CurrentGun":0,"UnlockedGuns":[],"GunAds":{},"CurrentBF":1,)"
    R"("CurrentGF":0,"UnlockedSkins":[],"LifeCount":3,"DailyRewardCount":0,)"
    R"("TimeClaimDailyReward":"0001-01-01T00:00:00","Music":1.0,"Sound":1.0,"Haptic":true,"ShowGun":true,)"
    R"("PlayCount":0,"IsShowRate":false,"RequestedPN":false,"EnablePN":false,"AndroidPNIndexes":{},)"
    R"("ImpressionInter":0,"ImpressionReward":0,"ImpressionBanner":0,"TrackedLevelEngagePassed":false,)"
    R"("TrackedImpdauInter":false,"TrackedImpdauReward":false,"TrackedImpdauBanner":false,"QuestDatas":[],)"
    R"("CharDatas":{},"LastDayLogin":-1})";

} // namespace

TEST(SaveDocument, FreshRecordIsWrittenExactly) {
    // Compares the whole text, so adding, renaming or moving a field fails here until the
    // reference document is changed too.
    EXPECT_EQ(WriteSaveDocument(GameData{}), freshDocument);
}

// Writing and reading are tested separately against the same fixed text. A mistake made alike in
// both directions, such as two swapped names, would pass a plain round trip but fails here.
TEST(SaveDocument, FullRecordIsWrittenExactlyAndReadsBack) {
    GameData full = FullRecord();
    EXPECT_EQ(WriteSaveDocument(full), fullDocument);
    SaveDocumentRead read = ReadSaveDocument(fullDocument);
    ASSERT_TRUE(read.record) << read.error;
    EXPECT_EQ(*read.record, full);
    // Checks the order directly: the first pair must be Comet, the first key in the text.
    EXPECT_EQ(read.record->GunAds.begin()->first, Vexa_Gun::Comet) << "maps keep the order of the document";
}

// A stored document read and written again is the same text, byte for byte: nothing the reader
// keeps is lost, reordered or spelt another way by the writer.
TEST(SaveDocument, ADocumentReadAndWrittenAgainIsTheSameBytes) {
    for (const std::string& document : {fullDocument, freshDocument}) {
        SaveDocumentRead read = ReadSaveDocument(document);
        ASSERT_TRUE(read.record) << read.error;
        EXPECT_EQ(WriteSaveDocument(*read.record), document);
    }
}

// The pairs mix dates with an offset, with Z and with no zone, and include a leap day, a single
// smallest fraction step, and the earliest and latest dates.
TEST(SaveDocument, DatesOfEveryKindSurviveARoundTrip) {
    const std::pair<const char*, const char*> dates[] = {
        {"2026-12-23T10:15:00+07:00", "2026-12-23T03:15:00Z"},
        {"1999-02-28T23:59:59.0000001", "2024-02-29T12:00:00.25-03:30"},
        {"0001-01-01T00:00:00", "9999-12-31T23:59:59.9999999Z"},
    };
    for (auto [lucky, claim] : dates) {
        GameData record = FullRecord();
        record.TimeLuckyWheel = Date(lucky);
        record.TimeClaimDailyReward = Date(claim);
        std::string text = WriteSaveDocument(record);
        // Searches for the exact original spelling. 10:15 at +07:00 and 03:15Z are the same
        // instant, so a writer that normalised to UTC would keep the moment but lose the offset
        // and fail here.
        EXPECT_NE(text.find(std::string("\"TimeLuckyWheel\":\"") + lucky + "\""), std::string::npos) << text;
        EXPECT_NE(text.find(std::string("\"TimeClaimDailyReward\":\"") + claim + "\""), std::string::npos);
        SaveDocumentRead read = ReadSaveDocument(text);
        ASSERT_TRUE(read.record) << read.error;
        EXPECT_EQ(*read.record, record) << lucky << " / " << claim;
    }
}

TEST(SaveDocument, FloatsAreShortestWithAPoint) {
    // Whole numbers get ".0", and the mantissa of an exponent form gets a point as well, as in
    // 1.0e-07. -1.5e-45 rounds to the smallest subnormal float, whose shortest text is -1.0e-45.
    // JSON has no NaN or infinity, so NaN becomes 0.0 and infinity the largest finite float.
    const std::pair<float, const char*> cases[] = {
        {1.0f, "1.0"},
        {0.5f, "0.5"},
        {0.1f, "0.1"},
        {0.3f, "0.3"},
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {2.0f / 3, "0.6666667"},
        {16777216.0f, "16777216.0"},
        {1e-7f, "1.0e-07"},
        {3.4e38f, "3.4e+38"},
        {-1.5e-45f, "-1.0e-45"},
        {std::numeric_limits<float>::quiet_NaN(), "0.0"},
        {std::numeric_limits<float>::infinity(), "3.4028235e+38"},
    };
    for (auto [value, text] : cases) {
        EXPECT_EQ(FormatFloat(value), text) << value;
    }
}

TEST(SaveDocument, FloatTextReadsBackToTheSameBits) {
    // Through the document reader (JSON → double → float), over random bit patterns.
    std::mt19937 random(7);
    // The fixed seed gives the same values on every run, so a failure can be repeated.
    for (int i = 0; i < 20000; ++i) {
        float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        // NaN and infinity are skipped because the writer replaces them with finite values, so
        // their bits cannot come back.
        if (!std::isfinite(value)) {
            continue;
        }
        GameData record;
        record.Music = value;
        SaveDocumentRead read = ReadSaveDocument(WriteSaveDocument(record));
        ASSERT_TRUE(read.record) << read.error;
        // Bits are compared because -0.0 == 0.0 holds for floats and would hide a lost sign. The
        // assertion ends the test at the first mismatch instead of reporting thousands.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(read.record->Music), std::bit_cast<std::uint32_t>(value))
            << FormatFloat(value);
    }
}

TEST(SaveDocument, ReadingTakesAnyOrderIgnoresUnknownAndKeepsDefaultsForMissing) {
    // Holds unknown keys at the top level and inside a character, a quest with neither ID nor
    // Status, and Music as the integer 1, which must be accepted for a float.
    SaveDocumentRead read = ReadSaveDocument(
        R"({"LastDayLogin":12,"Future":{"deep":[1,2]},"CharDatas":{"Nyx":{"CurrentSelect":2,"Extra":1}},)"
        R"("Gold":7,"QuestDatas":[{"Progress":3}],"Music":1,"TimeLuckyWheel":"2020-05-06T07:08:09Z"})");
    ASSERT_TRUE(read.record) << read.error;
    GameData expected;
    expected.LastDayLogin = 12;
    expected.CharDatas.Add(Vexa_Character::Nyx, {0, 0, 2});
    expected.Gold = 7;
    // A default entry stands for the missing ID and Status, so the reader has to leave those two
    // at their constructed values.
    expected.QuestDatas.emplace_back();
    expected.QuestDatas[0].Progress = 3;
    expected.TimeLuckyWheel = Date("2020-05-06T07:08:09Z");
    EXPECT_EQ(*read.record, expected);

    // An older record without perfect ranks: those lists stay empty.
    GameData older = FullRecord();
    std::string text = WriteSaveDocument(older);
    // The removed piece includes its trailing comma, so the remaining text is still valid JSON.
    // The check below matters because erasing at npos would throw.
    size_t at = text.find(R"("ListPerfectFreeEasy":[0,0,1],)");
    ASSERT_NE(at, std::string::npos);
    text.erase(at, std::string(R"("ListPerfectFreeEasy":[0,0,1],)").size());
    read = ReadSaveDocument(text);
    ASSERT_TRUE(read.record) << read.error;
    older.ListPerfectFreeEasy.clear();
    EXPECT_EQ(*read.record, older);
}

// Messages name the place by path: a dot before a member, as in CharDatas.Kit, and an index in
// brackets, as in UnlockedSkins[1]. An unknown map key is reported on the map itself, since it
// names no member to point to.
TEST(SaveDocument, UnreadableDocumentsSayWhere) {
    // Several values sit just past a limit. 27 is a gun but 28 is not, statuses end at 2, and 1e39
    // exceeds the largest float of about 3.4e38. 4294967296 is 2 to the power of 32, so cutting it
    // to 32 bits would silently give 0 gold.
    const std::pair<std::string, std::string> cases[] = {
        {fullDocument.substr(0, fullDocument.size() / 2), "the text is not valid JSON (at byte"},
        {"", "the text is not valid JSON"},
        {R"([1,2])", "the document is array, not an object"},
        {R"("GameData")", "the document is string, not an object"},
        {R"({"CharDatas":{"Nobody":{"Progress1":1}}})", R"(CharDatas: "Nobody" names no character)"},
        {R"({"GunAds":{"Default":1,"Laser":2}})", R"(GunAds: "Laser" names no gun)"},
        {R"({"AndroidPNIndexes":{"REMIND_COMEBACK":"x"}})",
         "AndroidPNIndexes.REMIND_COMEBACK: expected an integer, found string"},
        {R"({"Gold":"lots"})", "Gold: expected an integer, found string"},
        {R"({"Gold":1.5})", "Gold: expected an integer, found number"},
        {R"({"Gold":4294967296})", "Gold: 4294967296 is out of range for a 32-bit integer"},
        {R"({"Gold":null})", "Gold: expected an integer, found null"},
        {R"({"Haptic":1})", "Haptic: expected true or false, found number"},
        {R"({"Music":1e39})", "Music: 1e+39 is out of range for a 32-bit float"},
        {R"({"UnlockedGuns":[true]})", "UnlockedGuns[0]: expected an integer, found boolean"},
        {R"({"ListUnlockSong":[true,0]})", "ListUnlockSong[1]: expected true or false, found number"},
        {R"({"ListScoreFreeHard":{}})", "ListScoreFreeHard: expected a list, found object"},
        {R"({"CurrentGun":28})", "CurrentGun: 28 names no gun"},
        {R"({"UnlockedSkins":[1,-1]})", "UnlockedSkins[1]: -1 names no skin"},
        {R"({"QuestDatas":[{"ID":5,"Status":3}]})", "QuestDatas[0].Status: 3 names no quest status"},
        {R"({"QuestDatas":[7]})", "QuestDatas[0]: expected an object, found number"},
        {R"({"CharDatas":{"Kit":[]}})", "CharDatas.Kit: expected an object, found array"},
        {R"({"TimeLuckyWheel":"2026-02-30T00:00:00"})",
         R"(TimeLuckyWheel: "2026-02-30T00:00:00" is not a date)"},
        {R"({"TimeClaimDailyReward":0})", "TimeClaimDailyReward: expected a date text, found number"},
    };
    for (const auto& [text, message] : cases) {
        SaveDocumentRead read = ReadSaveDocument(text);
        // One bad value rejects the whole document, so no half-filled record can be taken for a
        // good one.
        EXPECT_FALSE(read.record) << text;
        // Only a part of the message is matched, which leaves the byte position and the parser's
        // own wording free to differ.
        EXPECT_NE(read.error.find(message), std::string::npos) << text << "\n  gave: " << read.error;
    }
}

// The reader refuses a whole document over one undefined value, so writing such a value would make
// the next load fail. The writer drops the smallest unit that holds it instead and logs a line.
TEST(SaveDocument, UndefinedEnumerationValuesAreLeftOutSoTheDocumentStillReads) {
    // Capturing has to begin before the record is written, because the lines come from the writer.
    engine::LogCapture log;
    GameData record;
    // A single field is left out altogether, so reading gives its default, Vexa_Gun::Default.
    record.CurrentGun = static_cast<Vexa_Gun>(99);
    // In a list only the undefined element goes; BF_Neo before it stays.
    record.UnlockedSkins = {Vexa_Skin::BF_Neo, static_cast<Vexa_Skin>(40)};
    record.GunAds.Add(static_cast<Vexa_Gun>(-3), 1);
    // A quest with an undefined ID is dropped as a whole entry, along with its progress and
    // status.
    record.QuestDatas = {QuestData(static_cast<Vexa_DailyQuest>(9))};
    SaveDocumentRead read = ReadSaveDocument(WriteSaveDocument(record));
    ASSERT_TRUE(read.record) << read.error;
    EXPECT_EQ(read.record->CurrentGun, Vexa_Gun::Default);
    EXPECT_EQ(read.record->UnlockedSkins, std::vector<Vexa_Skin>{Vexa_Skin::BF_Neo});
    EXPECT_TRUE(read.record->GunAds.Empty());
    EXPECT_TRUE(read.record->QuestDatas.empty());
    // One line for each of the four dropped values: the gun, the skin, the map key and the quest.
    EXPECT_EQ(log.Lines().size(), 4u);
    EXPECT_TRUE(log.Contains("CurrentGun holds 99, which names no member"));
}

TEST(SaveDocument, FuzzEntryHoldsOnCutAndCorruptedDocuments) {
    // Every prefix, and every position replaced by bytes that break or bend the syntax.
    for (size_t n = 0; n <= fullDocument.size(); ++n) {
        // The bytes after `n` are still in memory and are not a terminator, so the entry has to
        // respect the length it is given.
        EXPECT_EQ(FuzzLoadSaveDocument(reinterpret_cast<const std::uint8_t*>(fullDocument.data()), n), 0);
    }
    for (size_t at = 0; at < fullDocument.size(); ++at) {
        // Eight replacements for each position. Some leave a readable document, such as a 9 in
        // place of another digit, while others break strings, numbers, nesting or, with 0xFF, the
        // UTF-8 encoding.
        for (char c : {'\0', '"', '9', '-', '{', ']', '\xff', 'e'}) {
            std::string text = fullDocument;
            text[at] = c;
            // The entry returns 0 for readable and unreadable input alike; what is tested is that
            // the call comes back without crashing or throwing.
            EXPECT_EQ(FuzzLoadSaveDocument(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                      0);
        }
    }
    // 100000 unclosed brackets test nesting depth: code that recursed once per level could run out
    // of stack here.
    std::string deep(100000, '[');
    EXPECT_EQ(FuzzLoadSaveDocument(reinterpret_cast<const std::uint8_t*>(deep.data()), deep.size()), 0);
}
