/*
 * Checks what LoadCatalogue accepts and the exact words with which it refuses. Each folder test
 * builds its own CatalogueFixture, so a change made for one case cannot reach another. One group
 * loads the untouched folder and follows the result into the records, the charts and a
 * ConfigManager. The table of BrokenFolder cases damages one thing at a time, writes the documents
 * again and compares the message. The last tests cover input the table cannot express: text that
 * is not JSON, a folder that does not exist, and raw bytes.
 */
#include "game/content/CatalogueLoader.h"
#include "game/content/ConfigManager.h"
#include "game/content/RecordParser.h"

#include "CatalogueFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace game;
using game::testing::CatalogueFixture;
using game::testing::Json;

namespace {

// The member name of the song at `index`, whatever the content calls it.
std::string SongName(int index) {
    return std::string(ToString(static_cast<Vexa_Song>(index)));
}

// Returns a reference into the fixture's document, so an assignment changes the fixture but
// reaches the loader only after WriteDocuments. Keep `i` below the number of songs: indexing a
// JSON array past its end would add null records.
Json& SongRecord(CatalogueFixture& f, int i) {
    return f.Records("songs")[std::size_t(i)];
}

} // namespace

TEST(CatalogueLoader, LoadsACompleteFolder) {
    CatalogueFixture fixture;
    const CatalogueLoadResult result = LoadCatalogue(fixture.Dir());
    // Stops the test here on failure, since the next line dereferences the catalogue; the loader's
    // message is printed with it.
    ASSERT_TRUE(result) << result.error;
    const ContentCatalogue& c = *result.catalogue;
    EXPECT_EQ(c.Characters.size(), std::size_t(CharacterCount));
    EXPECT_EQ(c.Songs.size(), std::size_t(SongCount));
    EXPECT_EQ(c.Weeks.size(), std::size_t(WeekCount));
    EXPECT_EQ(c.Guns.size(), std::size_t(GunCount));
    EXPECT_EQ(c.Skins.size(), Members<Vexa_Skin>().size());
    EXPECT_EQ(c.Quests.size(), Members<Vexa_DailyQuest>().size());

    // Position and identifier go together: the song at index 12 is the one whose enum value is 12.
    const SongConfig& song = *c.Songs[12];
    EXPECT_EQ(song.ID, static_cast<Vexa_Song>(12));
    EXPECT_EQ(song.Name, "Song " + SongName(12));
    EXPECT_EQ(song.Price, 100);
    EXPECT_EQ(song.Enemy, Vexa_Character::Marlo);
    EXPECT_EQ(song.HotIndex, -1);
    // The fixture's song records name neither ShowGF nor IsMashup, so these two lines check the
    // defaults of SongConfig.
    EXPECT_TRUE(song.ShowGF);
    EXPECT_FALSE(song.IsMashup);
    ASSERT_EQ(song.Datas.size(), 3u);
    EXPECT_EQ(song.Datas[2].Diff, Difficult::HARD);
    EXPECT_EQ(song.Datas[2].Reward, 40);
    // Charts are parsed when the song is first played, not at start-up.
    EXPECT_TRUE(song.Datas[2].SongData.notes.empty());
    // LoadCharts fills the mutable Datas even though the song is const, so the check for empty
    // notes has to come before this call. The empty string means that all three charts were read.
    EXPECT_EQ(song.LoadCharts(), "");
    ASSERT_EQ(song.Datas[2].SongData.notes.size(), 1u);
    EXPECT_EQ(song.Datas[2].SongData.notes[0].sectionData[0].pos, 1);

    // Music is deferred: nothing is rendered until the match asks for it.
    ASSERT_NE(song.Music, nullptr);
    // The clip is named after the song's identifier, not after its file or its Name, which would
    // start with "Song ".
    EXPECT_EQ(song.Music->Name(), SongName(12));
    EXPECT_EQ(song.Music->LoadState(), engine::AudioDataLoadState::Unloaded);

    // One file named by many records is loaded once and shared.
    ASSERT_NE(c.Characters[2]->SkeletonData, nullptr);
    // These compare pointers, not contents: two equal skeletons loaded separately would fail.
    EXPECT_EQ(c.Characters[2]->SkeletonData, c.Guns[5]->Crosshair);
    EXPECT_EQ(c.Characters[2]->SkeletonData, song.Background);

    EXPECT_EQ(c.Weeks[3]->Cover, Vexa_Character::Juniper);
    // Both names in the fixture's ListSongs come back as enum values, in the order they were
    // written.
    EXPECT_EQ(c.Weeks[3]->ListSongs,
              (std::vector<Vexa_Song>{Vexa_Song::Tutorial, static_cast<Vexa_Song>(1)}));
    EXPECT_EQ(c.Guns[0]->LiveAdd, 1);
    // The gun records leave PriceAds out, so 0 is the default, while LiveAdd above it comes from
    // the record.
    EXPECT_EQ(c.Guns[0]->PriceAds, 0);
    EXPECT_EQ(c.Skins[1]->Type, Vexa_SkinType::BF);
    EXPECT_EQ(c.Quests[0]->GoldReward, 50);
}

// The result is not const here because its catalogue is moved into the component; after that the
// records must be reached through the manager.
TEST(CatalogueLoader, LoadedCatalogueFeedsTheManager) {
    CatalogueFixture fixture;
    CatalogueLoadResult result = LoadCatalogue(fixture.Dir());
    ASSERT_TRUE(result) << result.error;
    engine::World world;
    ConfigManager& manager =
        world.CreateObject("ConfigManager").AddComponent<ConfigManager>(std::move(*result.catalogue));
    // EnemyData and GetSongConfig look the manager up through this singleton, so the checks on
    // them below hold only if it is the one just created.
    EXPECT_EQ(Singleton<ConfigManager>::Instance(), &manager);
    EXPECT_EQ(manager.DicSong.size(), std::size_t(SongCount));
    EXPECT_EQ(manager.GetWeek(Vexa_Week::Week17)->ID, Vexa_Week::Week17);
    // Every song in the fixture names Marlo as its Enemy, and both sides must point to the very
    // same record.
    EXPECT_EQ(manager.GetSong(static_cast<Vexa_Song>(3))->EnemyData(),
              manager.GetCharacter(Vexa_Character::Marlo));
    // Index 1 of ListSongs is the song with value 1, as the fixture gives every week Tutorial and
    // then that song.
    EXPECT_EQ(manager.GetWeek(Vexa_Week::Week2)->GetSongConfig(1),
              manager.GetSong(static_cast<Vexa_Song>(1)));
    EXPECT_EQ(manager.GetListBFSkins().size(), 5u); // every BF skin but BF_Box
    // BF and GF are the two characters whose CanDate is false in the fixture.
    EXPECT_EQ(manager.ListDateCharacter().size(), std::size_t(CharacterCount - 2));
}

// One way to damage a valid folder, and the message it must produce.
struct BrokenFolder {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    // Runs on a fixture already written to disk, just before the documents are written again. It
    // may edit documents or write other files directly, but a catalogue file it writes itself is
    // overwritten while its document is still in the map.
    std::function<void(CatalogueFixture&)> change;
    std::string message; ///< the whole message, or its start when it ends in "..."
};

// Adds nothing of its own; googletest needs a named class to tie TEST_P to its table of
// parameters.
class CatalogueLoaderRefuses : public ::testing::TestWithParam<BrokenFolder> {};

// A broken chart does not stop start-up, which parses no chart; the song's first play gets the
// message start-up used to give, naming the file, the record and the field, every time it is asked.
TEST(CatalogueLoader, ABrokenChartIsNamedWhenItsSongIsPlayed) {
    CatalogueFixture fixture;
    // The lane code 9 is the only fault, as codes run from -7 to 7. The section leaves out
    // lengthInSteps and sectionNotes, which are optional.
    fixture.WriteFile("charts/bad.json", R"({"song": {"bpm": 120, "speed": 1, "notes": [
        {"mustHitSection": true, "sectionData": [{"timeStart": 1, "pos": 9}]}]}})");
    // Only the HARD entry of the first song points to the bad file, so the message must say
    // records[0] and Datas[2].
    SongRecord(fixture, 0)["Datas"][2]["SongData"] = "charts/bad.json";
    fixture.WriteDocuments();
    const CatalogueLoadResult result = LoadCatalogue(fixture.Dir());
    ASSERT_TRUE(result.catalogue.has_value()) << result.error;
    const SongConfig& tutorial = *result.catalogue->Songs[0];
    const std::string expected =
        "catalogue/songs.json: records[0] (Tutorial).Datas[2].SongData: charts/bad.json: "
        "song.notes[0].sectionData[0].pos: lane code 9 is outside -7..7";
    // The first call parses and stores the message. The second finds no pending charts and must
    // return the stored text, not an empty string that would read as success.
    EXPECT_EQ(tutorial.LoadCharts(), expected);
    EXPECT_EQ(tutorial.LoadCharts(), expected);
    EXPECT_EQ(result.catalogue->Songs[1]->LoadCharts(), "") << "the other songs are unaffected";
}

// The order is fixed: change the fixture, write the documents, then load. Without the second write
// the loader would still see the valid documents from the constructor.
TEST_P(CatalogueLoaderRefuses, WithOneMessageNamingFileRecordAndField) {
    CatalogueFixture fixture;
    GetParam().change(fixture);
    fixture.WriteDocuments();
    const CatalogueLoadResult result = LoadCatalogue(fixture.Dir());
    EXPECT_FALSE(result.catalogue.has_value());
    std::string expected = GetParam().message;
    if (expected.ends_with("...")) {
        // Drops the three dots and compares only the start. For "music/bad.json: ..." the check
        // ends after the colon and space, so the score loader's own wording can change freely. If
        // the real message is shorter than the expected start, the comparison simply fails.
        expected.resize(expected.size() - 3);
        EXPECT_EQ(result.error.substr(0, expected.size()), expected) << result.error;
    } else {
        EXPECT_EQ(result.error, expected);
    }
}

// Each row breaks one thing in a folder that otherwise loads, so the message can only come from
// that fault. The indices in the messages follow the order of the enum members: erasing record 17
// of the weeks must report Week17. Adding or reordering members shifts these numbers. Where a row
// calls SongName, it follows the content's own song names and need not change with them.
INSTANTIATE_TEST_SUITE_P(
    Table, CatalogueLoaderRefuses,
    ::testing::Values(
        BrokenFolder{"DuplicateId", [](auto& f) { SongRecord(f, 5)["ID"] = SongName(3); },
                     "catalogue/songs.json: records[5] (" + SongName(3) + ").ID: duplicate identifier " +
                         SongName(3) + " (first at records[3])"},
        BrokenFolder{"MissingSong37", [](auto& f) { f.Records("songs").erase(37); },
                     "catalogue/songs.json: no record for the song " + SongName(37)},
        BrokenFolder{"MissingWeek", [](auto& f) { f.Records("weeks").erase(17); },
                     "catalogue/weeks.json: no record for the week Week17"},
        BrokenFolder{"MissingGun", [](auto& f) { f.Records("guns").erase(0); },
                     "catalogue/guns.json: no record for the gun Default"},
        BrokenFolder{"MissingSkin", [](auto& f) { f.Records("skins").erase(11); },
                     "catalogue/skins.json: no record for the skin BF_Box"},
        BrokenFolder{"MissingQuest", [](auto& f) { f.Records("quests").erase(6); },
                     "catalogue/quests.json: no record for the quest PlayUndress"},
        BrokenFolder{"MissingCharacter", [](auto& f) { f.Records("characters").erase(24); },
                     "catalogue/characters.json: no record for the character Yara"},
        BrokenFolder{"TwoDatas", [](auto& f) { SongRecord(f, 12)["Datas"].erase(2); },
                     "catalogue/songs.json: records[12] (" + SongName(12) +
                         ").Datas: must hold 3 entries (EASY, NORMAL, HARD), not 2"},
        BrokenFolder{"DatasOutOfOrder", [](auto& f) { SongRecord(f, 4)["Datas"][1]["Diff"] = "HARD"; },
                     "catalogue/songs.json: records[4] (" + SongName(4) +
                         ").Datas[1].Diff: entry 1 must be NORMAL, not HARD"},
        BrokenFolder{"MissingChartFile",
                     [](auto& f) { SongRecord(f, 12)["Datas"][1]["SongData"] = "charts/x.json"; },
                     "catalogue/songs.json: records[12] (" + SongName(12) +
                         ").Datas[1].SongData: file charts/x.json not found"},
        BrokenFolder{
            "DotDotPath",
            [](auto& f) { f.Records("characters")[2]["SkeletonData"] = "skeletons/../../outside.json"; },
            "catalogue/characters.json: records[2] (Marlo).SkeletonData: path "
            "\"skeletons/../../outside.json\" climbs out with '..'; paths must stay inside assets/"},
        BrokenFolder{
            "AbsolutePath", [](auto& f) { f.Records("guns")[3]["Crosshair"] = "/etc/passwd"; },
            "catalogue/guns.json: records[3] (Zapper).Crosshair: path \"/etc/passwd\" is absolute; paths "
            "are relative to assets/"},
        BrokenFolder{
            "LinkOutOfFolder",
            [](auto& f) {
                // The "../" puts the file beside the root, outside the assets folder. Its name
                // includes the root's unique folder name, so fixtures running at once do not
                // collide. Its content is a valid skeleton, which leaves its location as the only
                // reason to refuse it.
                f.WriteFile("../lanefire-outside-" + f.root.filename().string() + ".json",
                            game::testing::TinySkeleton);
                // The first argument is the target and the second the new link. The skeletons
                // folder must already exist, and it does, because the constructor wrote tiny.json
                // there.
                std::filesystem::create_symlink(
                    f.root.parent_path() / ("lanefire-outside-" + f.root.filename().string() + ".json"),
                    f.root / "skeletons/link.json");
                // This path has no ".." and is not absolute, so unlike the two rows before it, it
                // can be refused only by following the link.
                f.Records("skins")[0]["SkeletonData"] = "skeletons/link.json";
            },
            "catalogue/skins.json: records[0] (GF_Default).SkeletonData: file skeletons/link.json leaves "
            "the assets folder"},
        BrokenFolder{"WrongType", [](auto& f) { f.Records("guns")[0]["Price"] = "500"; },
                     "catalogue/guns.json: records[0] (Default).Price: must be a whole number, not a string"},
        BrokenFolder{"NegativePrice", [](auto& f) { SongRecord(f, 1)["Price"] = -5; },
                     "catalogue/songs.json: records[1] (" + SongName(1) +
                         ").Price: -5 is outside 0..2147483647"},
        BrokenFolder{"BoolAsText", [](auto& f) { f.Records("skins")[2]["CanBuy"] = "yes"; },
                     "catalogue/skins.json: records[2] (GF_Neo).CanBuy: must be true or false, not a string"},
        BrokenFolder{"UnknownField", [](auto& f) { f.Records("quests")[1]["Reward"] = 5; },
                     "catalogue/quests.json: records[1] (PlayFreeMode).Reward: unknown field"},
        BrokenFolder{"UnknownEnemy", [](auto& f) { SongRecord(f, 2)["Enemy"] = "Nobody"; },
                     "catalogue/songs.json: records[2] (" + SongName(2) +
                         ").Enemy: \"Nobody\" is not one of BF, GF, Marlo, ..."},
        BrokenFolder{"CountMarkerAsId", [](auto& f) { SongRecord(f, 2)["DefaultBF"] = "TOTAL"; },
                     "catalogue/songs.json: records[2] (" + SongName(2) +
                         ").DefaultBF: \"TOTAL\" is not one of ..."},
        BrokenFolder{"NoId", [](auto& f) { f.Records("weeks")[4].erase("ID"); },
                     "catalogue/weeks.json: records[4].ID: is missing"},
        BrokenFolder{"EmptyWeek", [](auto& f) { f.Records("weeks")[4]["ListSongs"] = Json::array(); },
                     "catalogue/weeks.json: records[4] (Week4).ListSongs: a week needs at least one song"},
        BrokenFolder{"SkinTypeMismatch", [](auto& f) { f.Records("skins")[3]["Type"] = "GF"; },
                     "catalogue/skins.json: records[3] (BF_Neo).Type: GF does not match the skin BF_Neo"},
        BrokenFolder{"NoMusic", [](auto& f) { SongRecord(f, 0).erase("Music"); },
                     "catalogue/songs.json: records[0] (Tutorial).Music: is missing"},
        BrokenFolder{"RecordsNotArray", [](auto& f) { f.documents["catalogue/weeks.json"]["records"] = 3; },
                     "catalogue/weeks.json: records: must be an array, not a number"},
        BrokenFolder{"BrokenSkeleton",
                     [](auto& f) {
                         // Valid JSON, so the refusal comes from the skeleton's content and not
                         // from the JSON parser.
                         f.WriteFile("skeletons/bad.json", R"({"bones": []})");
                         f.Records("characters")[5]["BG"] = "skeletons/bad.json";
                     },
                     "catalogue/characters.json: records[5] (Nyx).BG: skeletons/bad.json: ..."},
        BrokenFolder{"BrokenScore",
                     [](auto& f) {
                         // Differs from TinyScore only in its tempo, 1000 instead of 120, so the
                         // tempo is what gets refused.
                         f.WriteFile("music/bad.json", R"({"tempo": 1000, "lengthBeats": 8, "tracks": []})");
                         SongRecord(f, 7)["Music"] = "music/bad.json";
                     },
                     "catalogue/songs.json: records[7] (" + SongName(7) + ").Music: music/bad.json: ..."},
        BrokenFolder{"CatalogueFileMissing",
                     [](auto& f) {
                         // Both steps are needed: removing the file alone would let WriteDocuments
                         // create it again, and erasing the document alone would leave the
                         // constructor's copy on disk.
                         f.documents.erase("catalogue/quests.json");
                         std::filesystem::remove(f.root / "catalogue/quests.json");
                     },
                     "catalogue/quests.json: cannot be read"},
        BrokenFolder{"CatalogueNotObject",
                     [](auto& f) { f.documents["catalogue/guns.json"] = Json::array(); },
                     "catalogue/guns.json: must be an object, not an array"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CatalogueLoader, RefusesAFileThatIsNotJson) {
    CatalogueFixture fixture;
    // Written straight to disk because a Json value cannot hold broken text. WriteDocuments must
    // not follow, as it would put the valid document back.
    fixture.WriteFile("catalogue/guns.json", "{\"records\": [");
    const CatalogueLoadResult result = LoadCatalogue(fixture.Dir());
    // rfind with position 0 succeeds only if the message starts with this text; the parser's own
    // details after it are left open.
    EXPECT_EQ(result.error.rfind("catalogue/guns.json: not valid JSON", 0), 0u) << result.error;
}

TEST(CatalogueLoader, RefusesAMissingFolder) {
    const CatalogueLoadResult result = LoadCatalogue("/nonexistent/lanefire-assets");
    // None of the documents can be read here, and characters.json is the one the loader names.
    EXPECT_EQ(result.error, "catalogue/characters.json: cannot be read");
}

// Passes when every call returns 0 without crashing; whether the records are accepted is not
// checked.
TEST(CatalogueLoader, FuzzEntryTakesAnyBytes) {
    CatalogueFixture fixture;
    const std::string songs = fixture.documents["catalogue/songs.json"].dump();
    // Starts with zero bytes and grows by 997 at a time, which keeps the number of runs small for
    // a long document. Any cut short of the full length leaves the outer object open, so it is not
    // valid JSON.
    for (std::size_t cut = 0; cut <= songs.size(); cut += 997) {
        EXPECT_EQ(FuzzCatalogueRecords(reinterpret_cast<const std::uint8_t*>(songs.data()), cut), 0);
    }
    // Complete JSON, unlike the cut documents above, so it gets past the parser to the record's
    // fields, among them a path that climbs out with "..".
    const std::string whole = R"({"records": [{"ID": "BF_Neo", "Type": "BF", "SkeletonData": "../x"}]})";
    EXPECT_EQ(FuzzCatalogueRecords(reinterpret_cast<const std::uint8_t*>(whole.data()), whole.size()), 0);
}
