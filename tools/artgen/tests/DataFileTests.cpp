/*
 * Tests how the roster and humanoid data files are read and, above all, how mistakes in them are
 * reported. The fixture parses the committed pair into memory. A test changes a copy, writes both
 * files to a temporary folder and runs LoadAndBuild on them, which either passes or throws a
 * DataError. The message must start with the path of the file at fault, followed by the problem
 * and, for a bad value, the field that holds it.
 */
#include "tools/artgen/Humanoid.h"
#include "tools/artgen/Roster.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

using artgen::DataJson;

// A change to the committed files that makes them wrong in one place.
struct BadData {
    // Shown in the trace when the case fails; it has no part in the comparison.
    const char* what;
    const char* file; ///< the file changed: "roster.json" or "humanoid.json"
    // Gets copies of both documents and changes them in place, so a case can break either file.
    std::function<void(DataJson& roster, DataJson& humanoid)> change;
    const char* error; ///< what the message says after "FILE: "
};

// Writing through a pointer creates an object member that isn't there yet, which is how the cases
// add misspelt settings. A typing slip in the pointer itself therefore adds a field instead of
// failing.
void Set(DataJson& doc, const char* pointer, DataJson value) {
    doc[DataJson::json_pointer(pointer)] = std::move(value);
}

// Goes through the parent, because a value can only be removed by its container. The last part of
// the pointer is used as a key, so it must name an object member, not a list element.
void Erase(DataJson& doc, const char* pointer) {
    const DataJson::json_pointer p(pointer);
    doc[p.parent_pointer()].erase(p.back());
}

std::string TextOf(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces what the file held before. The stream is a temporary that closes at the end of the
// statement, so the text is on disk before the next line reads it.
void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

// Reads the pair of files and builds the first character, as the generator would.
void LoadAndBuild(const fs::path& roster, const fs::path& humanoid) {
    // The body must be read first, because LoadRoster needs it to fill in what a look leaves out.
    const artgen::HumanoidData body = artgen::LoadHumanoid(humanoid.string());
    const artgen::Roster looks = artgen::LoadRoster(roster.string(), body);
    // A fixed seed keeps the build the same from run to run.
    const std::vector<artgen::Look> built = artgen::BuildLooks(looks.characters, artgen::Rng(1));
    // A failed ASSERT returns from this function only, and it compiles only in functions that
    // return void.
    ASSERT_FALSE(built.empty());
    // The result is dropped on purpose; what counts is whether building throws.
    artgen::Humanoid(built.front(), body).Build();
}

// Gives each test its own empty folder and its own parsed copy of the committed files, which it
// may change freely.
class ArtgenData : public testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so that different tests running at the same time
        // don't share a folder.
        dir = fs::temp_directory_path() /
              ("artgen-data-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an earlier run may have left behind if it stopped before TearDown. The
        // missing-file test also relies on the folder starting empty.
        fs::remove_all(dir);
        fs::create_directories(dir);
        roster = DataJson::parse(TextOf(artgen::RosterFile()));
        humanoid = DataJson::parse(TextOf(artgen::HumanoidFile()));
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    DataJson roster, humanoid;
};

TEST_F(ArtgenData, TheCommittedFilesReadWithEveryLookAndItsSkins) {
    const artgen::Roster& committed = artgen::CommittedRoster();
    // The sizes are fixed numbers, so adding or removing an entry in the roster means changing
    // them here.
    ASSERT_EQ(committed.characters.size(), 24u);
    ASSERT_EQ(committed.playerSkins.size(), 12u);
    ASSERT_EQ(committed.dates.size(), 25u);
    // A written-out copy reads the same, so the cases below start from good data.
    Write(dir / "roster.json", roster.dump());
    Write(dir / "humanoid.json", humanoid.dump());
    EXPECT_NO_THROW(LoadAndBuild(dir / "roster.json", dir / "humanoid.json"));
    // Fields from the base and the humanoid's defaults land under the look's own.
    const auto find = [&](const std::vector<artgen::RosterLook>& list, const std::string& name) {
        // Returns a copy, or an empty look after noting the failure. ASSERT cannot be used here
        // because the lambda returns a value.
        for (const artgen::RosterLook& l : list) {
            if (l.look.name == name) {
                return l;
            }
        }
        ADD_FAILURE() << name << " is not in the roster";
        return artgen::RosterLook{};
    };
    const artgen::RosterLook brass = find(committed.characters, "Brass"),
                             neo = find(committed.playerSkins, "BF_Neo");
    // The three checks on Brass cover the three sources of a value: the look itself, the
    // humanoid's defaults and the base it builds on.
    EXPECT_EQ(brass.look.torsoH, 82);               // its own
    EXPECT_EQ(brass.look.legLen, 78);               // the humanoid's
    ASSERT_TRUE(brass.build.legJitter.has_value()); // its base's
    EXPECT_EQ(neo.look.headR, 42);                  // the player base's
    EXPECT_DOUBLE_EQ(neo.look.rootScale, 1 / 0.35); // drawn at 0.35 in game
    EXPECT_EQ(neo.look.hairStyle, artgen::HairStyle::Spiky);
    // Stops the test here if the list is empty, since the next line reads its first entry.
    ASSERT_EQ(neo.look.skins.size(), 1u);
    // Compares the whole bit set, so an additional extra would fail as well as a missing one.
    EXPECT_EQ(neo.look.skins[0].second.extras, unsigned(artgen::Cap | artgen::Sunglasses));
}

TEST_F(ArtgenData, BadDataIsRefusedNamingTheFileAndTheField) {
    // Each case breaks one thing. Positions count from zero in both notations, so the pointer
    // /characters/3/body/torsoH is reported as characters[3].body.torsoH.
    const std::vector<BadData> cases = {
        {"a number that is text", "roster.json",
         [](DataJson& r, DataJson&) { Set(r, "/characters/3/body/torsoH", "tall"); },
         "characters[3].body.torsoH: expected a number"},
        {"a size of zero", "roster.json",
         [](DataJson& r, DataJson&) { Set(r, "/characters/2/build/head", 0); },
         "characters[2].build.head: expected a number above 0"},
        {"an unknown hair style", "roster.json",
         [](DataJson& r, DataJson&) { Set(r, "/characters/0/hair/style", "afro"); },
         "characters[0].hair.style: \"afro\" is not one of short, spiky,"},
        {"a colour with five digits", "roster.json",
         [](DataJson& r, DataJson&) { Set(r, "/characters/1/skins/2/topColor", "#12345"); },
         "characters[1].skins[2].topColor: expected a colour \"#rrggbb\""},
        {"a misspelt setting", "roster.json",
         [](DataJson& r, DataJson&) { Set(r, "/characters/2/face/lash", true); },
         "characters[2].face.lash: is not a setting here"},
        {"an unknown worn extra", "roster.json",
         [](DataJson& r, DataJson&) { Set(r, "/characters/1/skins/0/extras", DataJson::array({"cape"})); },
         "characters[1].skins[0].extras[0]: \"cape\" is not one of scarf,"},
        {"an unknown prop", "roster.json",
         [](DataJson& r, DataJson&) { Set(r, "/characters/1/props/0/prop", "tuba"); },
         "characters[1].props[0].prop: \"tuba\" is not a prop"},
        {"a held prop without its hand", "roster.json",
         [](DataJson& r, DataJson&) { Erase(r, "/playerSkins/0/props/0/hand"); },
         "playerSkins[0].props[0].hand: is missing"},
        {"a prop colour for a skin the look does not have", "roster.json",
         [](DataJson& r, DataJson&) {
             // "other" is given as well, so the unknown skin is the one thing wrong. Pairs that
             // begin with a string become an object here.
             Set(r, "/characters/4/props/0/color", {{"outfit3", "#ffffff"}, {"other", "#000000"}});
         },
         "characters[4].props[0].color.outfit3: \"outfit3\" is not a skin of Nyx"},
        {"a prop colour for some skins and none for the rest", "roster.json",
         [](DataJson& r, DataJson&) {
             // Colours one skin and leaves out "other", which would have to cover the remaining
             // ones.
             Set(r, "/characters/4/props/0/color", {{"outfit2", "#ffffff"}});
         },
         "characters[4].props[0].color.other: is missing"},
        {"skins the game cannot date", "roster.json",
         [](DataJson& r, DataJson&) { Set(r, "/characters/1/skins/1/name", "outfit3"); },
         "characters[1].skins: expected one skin named \"default\", or the three"},
        {"a base that does not exist", "roster.json",
         [](DataJson& r, DataJson&) { Set(r, "/characters/0/base", "hero"); },
         "characters[0].base: \"hero\" names no base"},
        {"a base giving a look's own name", "roster.json",
         [](DataJson& r, DataJson&) { Set(r, "/bases/companion/name", "GF"); },
         "bases.companion.name: is not a setting of a base"},
        {"a bad value in a base, named where it is written", "roster.json",
         [](DataJson& r, DataJson&) { Set(r, "/bases/player/motion/energy", -1); },
         "bases.player.motion.energy: expected a number above 0"},
        {"a random range upside down", "roster.json",
         [](DataJson& r, DataJson&) {
             // Two plain numbers in braces become a list, here with the low end above the high
             // end.
             Set(r, "/bases/character/build/legJitter", {1.02, 0.98});
         },
         "bases.character.build.legJitter: expected [lo, hi] with 0 < lo <= hi"},
        {"two looks of one name (one file would overwrite the other)", "roster.json",
         [](DataJson& r, DataJson&) { Set(r, "/playerSkins/2/name", "Marlo"); },
         "playerSkins[2].name: \"Marlo\" is in the roster twice"},
        {"an unknown backdrop motif", "roster.json",
         [](DataJson& r, DataJson&) { Set(r, "/dates/3/motif", "clouds"); },
         "dates[3].motif: \"clouds\" is not one of hearts, stars,"},
        {"two backdrops for one character", "roster.json",
         [](DataJson& r, DataJson&) { Set(r, "/dates/4/name", "GF"); },
         "dates[4].name: \"GF\" has a backdrop already"},
        {"a default the humanoid lacks", "humanoid.json",
         [](DataJson&, DataJson& h) { Erase(h, "/look/body/limb"); }, "look.body.limb: is missing"},
        {"a misspelt default", "humanoid.json",
         [](DataJson&, DataJson& h) { Set(h, "/look/face/blushes", true); },
         "look.face.blushes: is not a setting here"},
        {"an outfit default of the wrong kind", "humanoid.json",
         [](DataJson&, DataJson& h) { Set(h, "/outfit/extras", "none"); }, "outfit.extras: expected a list"},
        {"a slot on a bone the rig does not have", "humanoid.json",
         [](DataJson&, DataJson& h) {
             // The second entry of the pair is the bone, hence the [1] at the end of the expected
             // field.
             Set(h, "/slots/2/slots/4", {"torso", "torsoo"});
         },
         "slots[2].slots[4][1]: \"torsoo\" is not a bone of the rig"},
        {"a slot declared twice", "humanoid.json",
         [](DataJson&, DataJson& h) {
             // The bone is a valid one, so the repeated slot name is the only mistake. The later
             // declaration is the one reported.
             Set(h, "/slots/4/slots/1", {"propBack", "root"});
         },
         "slots[4].slots[1]: slot \"propBack\" is declared twice"},
        {"a slot that is not a pair", "humanoid.json",
         [](DataJson&, DataJson& h) { Set(h, "/slots/0/slots/0", {"propBack"}); },
         "slots[0].slots[0]: expected [slot, bone]"},
    };
    for (const BadData& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts again from the good data, so the changes of one case don't reach the next.
        DataJson r = roster, h = humanoid;
        c.change(r, h);
        // Both files are written each time, which also replaces the one the previous case broke.
        Write(dir / "roster.json", r.dump(2));
        Write(dir / "humanoid.json", h.dump(2));
        const std::string expected = (dir / c.file).string() + ": " + c.error;
        try {
            LoadAndBuild(dir / "roster.json", dir / "humanoid.json");
            // Reached only if nothing was thrown, which means the bad data was accepted.
            ADD_FAILURE() << "read without an error; expected: " << expected;
        } catch (const artgen::DataError& e) {
            // Compares just the start of the message, so an expected text may stop in the middle
            // of a list of allowed names and the list can grow behind it. An exception of another
            // type isn't caught here and fails the test.
            EXPECT_EQ(std::string(e.what()).substr(0, expected.size()), expected) << e.what();
        }
    }
}

TEST_F(ArtgenData, AFileThatIsNotJsonOrIsNotThereIsNamed) {
    // The text stops inside the object, after a comma, so it cannot be parsed.
    Write(dir / "roster.json", "{\"comment\": \"cut off\", ");
    // The humanoid file is good and is read first, so the error has to come from the roster path.
    Write(dir / "humanoid.json", humanoid.dump());
    const std::vector<std::pair<fs::path, std::string>> cases = {
        {dir / "roster.json", "not valid JSON"},
        {dir / "missing.json", "cannot be read"},
    };
    for (const auto& [file, problem] : cases) {
        try {
            LoadAndBuild(file, dir / "humanoid.json");
            ADD_FAILURE() << file << " read without an error";
        } catch (const artgen::DataError& e) {
            // Searching backwards from position 0 can only match at the very start, so this tests
            // that the message begins with the file and the problem. Further detail may follow.
            EXPECT_EQ(std::string(e.what()).rfind(file.string() + ": " + problem, 0), 0u) << e.what();
        }
    }
}

} // namespace
