#pragma once

#include "game/content/SongConfig.h"
#include "game/core/Enums.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace game::songs {

/// An imported song as its manifest describes it (no chart is parsed to list it).
struct MySong {
    std::string id;
    std::string title;
    std::string artist;
    std::string format;
    /// Which of EASY, NORMAL, HARD it has.
    std::array<bool, 3> has{};
    /// Player notes per difficulty.
    std::array<int, 3> notes{};
    /// The folder DATA-DIR/songs/<id>.
    std::filesystem::path folder;
};

/// The player's imported songs: listed from their manifests, loaded for a match when played, with
/// their best results in their own preference key (never in the save document).
namespace MySongs {

/// The preference key of the imported songs' best results: {"<id>": {"EASY": [score, rank]...}}.
inline constexpr const char* BestKey = "MySongsBest";

/// DATA-DIR: the folder of the installed preference store.
std::filesystem::path DataDir();

/// The songs under DATA-DIR/songs, by title. Folders without a readable manifest are passed over
/// (logged); leftovers of an interrupted import are removed.
std::vector<MySong> List(const std::filesystem::path& dataDir);
/// One song by id, or null.
std::unique_ptr<MySong> Find(const std::filesystem::path& dataDir, const std::string& id);

/// The song ready for a match: its charts parsed now, its audio a clip decoded when loaded.
/// Difficulties it lacks serve the nearest one it has (the menus offer only those it has).
/// Null with `error` set when a file is missing or damaged.
std::shared_ptr<SongConfig> Load(const MySong& song, std::string& error);

/// Best score and rank of `id` at `diff` (0, 0 when never won).
std::pair<int, int> Best(const std::string& id, Difficult diff);
/// Keeps the higher score and rank of a won match of `id`.
void RecordBest(const std::string& id, Difficult diff, int score, int rank);

} // namespace MySongs
} // namespace game::songs
