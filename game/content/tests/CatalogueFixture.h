/*
 * Builds the folder that the catalogue tests load. The constructor writes the art, music and chart
 * files, then fills the JSON documents in memory and writes them out, so a new fixture can be
 * loaded at once. A test that edits a document must call WriteDocuments before loading, because
 * the loader reads the disk. Charts are parsed only when a song asks for them, so the fixture must
 * outlive any LoadCharts call: its destructor deletes the folder.
 */
#pragma once

// A complete minimal assets folder, written in code into a fresh temporary directory: every
// identifier has its record, every song three tiny charts, and all art paths share one tiny
// skeleton file. Tests change the documents (or the files) and write them again.

#include "game/core/ContentIds.h"
#include "game/core/Enums.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace game::testing {

using Json = nlohmann::json;

// The one bone is needed: the BrokenSkeleton case shows that an empty bones list is refused.
inline constexpr const char* TinySkeleton = R"({"bones": [{"name": "root"}]})";
inline constexpr const char* TinyScore = R"({"tempo": 120, "lengthBeats": 8, "tracks": []})";
// The single entry in sectionData has pos 1, which LoadsACompleteFolder reads back after
// LoadCharts.
inline constexpr const char* TinyChart = R"({"song": {"bpm": 120, "speed": 1.4, "notes": [
    {"lengthInSteps": 16, "mustHitSection": true, "sectionNotes": [[2000, 1, 0]],
     "sectionData": [{"timeStart": 1.0, "pos": 1, "length": 0}]}]}})";

class CatalogueFixture {
public:
    std::filesystem::path root;
    /// The catalogue documents by file name ("catalogue/songs.json").
    std::map<std::string, Json> documents;

    CatalogueFixture() {
        static std::atomic<int> counter{0};
        // The process id separates test programs running side by side, and the counter separates
        // fixtures within one program.
        root = std::filesystem::temp_directory_path() /
               ("lanefire-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids get reused, so a folder left behind by an earlier run is cleared before
        // anything is written.
        std::filesystem::remove_all(root);
        WriteFile("skeletons/tiny.json", TinySkeleton);
        WriteFile("music/tiny.json", TinyScore);
        WriteFile("charts/tiny.json", TinyChart);
        BuildDocuments();
        WriteDocuments();
    }
    ~CatalogueFixture() {
        // The error_code overload reports a failed removal instead of throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    // A copy would share the same root, and whichever was destroyed first would delete the folder
    // under the other.
    CatalogueFixture(const CatalogueFixture&) = delete;
    CatalogueFixture& operator=(const CatalogueFixture&) = delete;

    std::string Dir() const { return root.string(); }

    void WriteFile(const std::string& relative, const std::string& text) const {
        const std::filesystem::path path = root / relative;
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream is flushed and closed at the end of this statement, so the text is
        // on disk on return; an existing file is replaced.
        std::ofstream(path, std::ios::binary) << text;
    }

    // Writes what the map holds and deletes nothing, so erasing a document from the map leaves its
    // earlier file on disk.
    void WriteDocuments() const {
        for (const auto& [name, document] : documents) {
            WriteFile(name, document.dump(1));
        }
    }

    /// The records array of one catalogue file.
    Json& Records(const std::string& file) { return documents.at("catalogue/" + file + ".json")["records"]; }

private:
    template <class E> static Json Ids() {
        Json ids = Json::array();
        for (const EnumMember& m : Members<E>()) {
            // TOTAL is a count marker that the loader refuses as an identifier. The others keep
            // their order, and the tests rely on it when they address a record by its index.
            if (m.name != "TOTAL") {
                ids.push_back(std::string(m.name));
            }
        }
        return ids;
    }

    void BuildDocuments() {
        Json characters = Json::array();
        for (const Json& id : Ids<Vexa_Character>()) {
            // CanDate is false for BF and GF alone, which is why the manager test expects
            // CharacterCount - 2 characters to date.
            characters.push_back({{"ID", id},
                                  {"SkeletonData", "skeletons/tiny.json"},
                                  {"BG", "skeletons/tiny.json"},
                                  {"CanDate", id != "BF" && id != "GF"}});
        }
        Json songs = Json::array();
        for (const Json& id : Ids<Vexa_Song>()) {
            Json datas = Json::array();
            // The order matters: the loader wants entry 0 to be EASY, entry 1 NORMAL and entry 2
            // HARD.
            for (const char* diff : {"EASY", "NORMAL", "HARD"}) {
                datas.push_back({{"Reward", 40}, {"Diff", diff}, {"SongData", "charts/tiny.json"}});
            }
            songs.push_back({{"ID", id},
                             {"Name", "Song " + id.get<std::string>()},
                             {"Music", "music/tiny.json"},
                             {"Price", 100},
                             {"Enemy", "Marlo"},
                             {"Datas", datas},
                             {"Background", "skeletons/tiny.json"},
                             {"HotIndex", -1}});
        }
        Json weeks = Json::array();
        // A list of two plain strings becomes a JSON array, so each week holds Tutorial followed
        // by the song with value 1.
        const Json weekSongs = {"Tutorial", std::string(ToString(static_cast<Vexa_Song>(1)))};
        for (const Json& id : Ids<Vexa_Week>()) {
            weeks.push_back({{"ID", id}, {"Name", "Week"}, {"Cover", "Juniper"}, {"ListSongs", weekSongs}});
        }
        Json guns = Json::array();
        for (const Json& id : Ids<Vexa_Gun>()) {
            guns.push_back({{"ID", id},
                            {"Name", id},
                            {"SkeletonData", "skeletons/tiny.json"},
                            {"Crosshair", "skeletons/tiny.json"},
                            {"Price", 500},
                            {"LiveAdd", 1}});
        }
        Json skins = Json::array();
        for (const Json& id : Ids<Vexa_Skin>()) {
            const std::string name = id.get<std::string>();
            // Type is the first two letters of the identifier, so BF_Neo gives BF; the loader
            // refuses a type that does not match its skin.
            skins.push_back({{"ID", id},
                             {"Type", name.substr(0, 2)},
                             {"SkeletonData", "skeletons/tiny.json"},
                             {"CanBuy", name != "BF_Box"}});
        }
        Json quests = Json::array();
        for (const Json& id : Ids<Vexa_DailyQuest>()) {
            quests.push_back({{"ID", id}, {"Content", "Do it"}, {"Require", 3}, {"GoldReward", 50}});
        }
        // The double braces make an object with one member, records; single braces would make a
        // two-element array.
        documents["catalogue/characters.json"] = {{"records", characters}};
        documents["catalogue/songs.json"] = {{"records", songs}};
        documents["catalogue/weeks.json"] = {{"records", weeks}};
        documents["catalogue/guns.json"] = {{"records", guns}};
        documents["catalogue/skins.json"] = {{"records", skins}};
        documents["catalogue/quests.json"] = {{"records", quests}};
    }
};

} // namespace game::testing
