/*
 * Treats each folder under the songs directory as one imported song, described by its manifest.
 * List and Find both go through ReadManifest, which fills a MySong without opening a chart; Load
 * takes that MySong, reads the manifest again for the audio name and parses the charts into a
 * SongConfig. Best results live apart from the folders, in one JSON preference that RecordBest
 * rewrites whole. The order of DiffNames is the index into `has`, `notes` and the config's
 * difficulties, and its words are also chart file names and JSON keys.
 */
#include "game/songs/MySongs.h"

#include "engine/audio/AudioFileDecoder.h"
#include "engine/base/Log.h"
#include "engine/platform/Platform.h"
#include "game/content/ChartLoader.h"
#include "game/core/EnumText.h"
#include "game/songs/SongStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace game::songs::MySongs {

namespace fs = std::filesystem;

namespace {

const char* const DiffNames[3] = {"EASY", "NORMAL", "HARD"};

bool ReadManifest(const fs::path& folder, MySong& song) {
    std::string text;
    if (!ReadWholeFile((folder / "manifest.json").string(), text)) {
        return false;
    }
    const nlohmann::json m = nlohmann::json::parse(text, nullptr, false);
    // A failed parse gives a discarded value instead of throwing, and is_object() is false for it,
    // so damaged JSON ends here too.
    if (!m.is_object() || !m.contains("id") || !m["id"].is_string() || !m.contains("difficulties")) {
        return false;
    }
    song.id = m["id"].get<std::string>();
    song.title = m.value("title", song.id);
    song.artist = m.value("artist", "");
    song.format = m.contains("source") && m["source"].is_object() ? m["source"].value("format", "") : "";
    song.folder = folder;
    // Names outside DiffNames are ignored; a missing note count leaves 0 but the difficulty still
    // counts as present.
    for (const auto& d : m["difficulties"]) {
        for (std::size_t i = 0; i < 3; ++i) {
            if (d.is_string() && d.get<std::string>() == DiffNames[i]) {
                song.has[i] = true;
                if (m.contains("notes") && m["notes"].contains(DiffNames[i]) &&
                    m["notes"][DiffNames[i]].is_number()) {
                    song.notes[i] = m["notes"][DiffNames[i]].get<int>();
                }
            }
        }
    }
    // At least one known difficulty is required, and the fallback search in Load depends on that.
    return song.has[0] || song.has[1] || song.has[2];
}

nlohmann::json ReadBest() {
    if (!engine::Platform::IsInstalled()) {
        return nlohmann::json::object();
    }
    const auto text = engine::Platform::Get().Prefs().GetString(BestKey);
    nlohmann::json best = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json::object();
    // Text that does not parse, or parses to something other than an object, becomes an empty
    // object, so callers can look up keys without checking the type first.
    return best.is_object() ? best : nlohmann::json::object();
}

} // namespace

fs::path DataDir() {
    return engine::Platform::IsInstalled() ? engine::Platform::Get().Prefs().Directory().parent_path()
                                           : fs::path();
}

std::vector<MySong> List(const fs::path& dataDir) {
    std::vector<MySong> songs;
    std::error_code ec;
    // With an error code passed, a songs folder that cannot be opened gives an end iterator: the
    // list is empty and nothing is thrown.
    for (const auto& entry : fs::directory_iterator(SongsFolder(dataDir), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".")) {
            if (name.find(".importing-") != std::string::npos) {
                std::error_code ignored;
                fs::remove_all(entry.path(), ignored); // an import that never finished
            }
            continue;
        }
        MySong song;
        if (entry.is_directory() && ReadManifest(entry.path(), song)) {
            songs.push_back(std::move(song));
        } else {
            engine::Log::Warning("my songs: " + entry.path().string() + " has no readable manifest; skipped");
        }
    }
    // Directory order is unspecified, so the id breaks ties to keep songs with equal titles in a
    // fixed order.
    std::sort(songs.begin(), songs.end(), [](const MySong& a, const MySong& b) {
        return a.title != b.title ? a.title < b.title : a.id < b.id;
    });
    return songs;
}

std::unique_ptr<MySong> Find(const fs::path& dataDir, const std::string& id) {
    // The id becomes a path component, so a slash or a leading dot is refused before it can name
    // something other than a visible, direct child of the songs folder.
    if (id.empty() || id.find('/') != std::string::npos || id.starts_with(".")) {
        return nullptr;
    }
    auto song = std::make_unique<MySong>();
    if (!ReadManifest(SongsFolder(dataDir) / id, *song) || song->id != id) {
        return nullptr;
    }
    return song;
}

std::shared_ptr<SongConfig> Load(const MySong& song, std::string& error) {
    auto config = std::make_shared<SongConfig>();
    config->Name = song.title;
    config->ID = Vexa_Song::Tutorial;
    config->ShowGF = true;
    std::string text;
    if (!ReadWholeFile((song.folder / "manifest.json").string(), text)) {
        error = (song.folder / "manifest.json").string() + ": cannot be read";
        return nullptr;
    }
    const nlohmann::json manifest = nlohmann::json::parse(text, nullptr, false);
    const std::string audio = manifest.is_object() ? manifest.value("audio", "") : "";
    // The audio must be a bare file name inside the song's folder. The empty case also covers a
    // manifest that is not an object or lacks the field.
    if (audio.empty() || audio.find('/') != std::string::npos || !fs::is_regular_file(song.folder / audio)) {
        error = (song.folder / "manifest.json").string() + ": the audio file it names is missing";
        return nullptr;
    }
    std::array<std::optional<Song>, 3> charts;
    for (std::size_t d = 0; d < 3; ++d) {
        if (!song.has[d]) {
            continue;
        }
        ChartLoadResult chart = LoadChartFile((song.folder / (std::string(DiffNames[d]) + ".json")).string());
        if (!chart) {
            error = chart.error;
            return nullptr;
        }
        charts[d] = std::move(chart.song);
    }
    config->Datas.resize(3);
    for (std::size_t d = 0; d < 3; ++d) {
        std::size_t from = d;
        // Steps to the next index, wrapping after 2, until a chart is found: with only HARD
        // present, EASY tries 0, 1, then takes 2. It ends only because at least one chart was
        // loaded.
        for (std::size_t step = 0; !charts[from]; ++step) {
            from = (d + step + 1) % 3;
        }
        config->Datas[d].Diff = static_cast<Difficult>(d);
        config->Datas[d].Reward =
            0; // imported songs pay no gold: anyone could import a chart of a thousand notes
        // Copied, not moved, because one chart may fill several slots.
        config->Datas[d].SongData = *charts[from];
    }
    // Decoded into an unnamed scratch file in the song's folder and mapped, not held in memory:
    // a 20 minute song would be 230 MB of samples; mapped, only what is near the playback
    // position is resident.
    config->Music = engine::DecodedFileClip((song.folder / audio).string(), song.folder);
    return config;
}

std::pair<int, int> Best(const std::string& id, Difficult diff) {
    const nlohmann::json best = ReadBest();
    const char* d = DiffNames[static_cast<std::size_t>(diff) % 3];
    // Each level is checked before it is indexed, since [] on a const JSON object needs the key to
    // exist.
    if (best.contains(id) && best[id].is_object() && best[id].contains(d) && best[id][d].is_array() &&
        best[id][d].size() == 2 && best[id][d][0].is_number_integer() && best[id][d][1].is_number_integer()) {
        return {best[id][d][0].get<int>(), best[id][d][1].get<int>()};
    }
    return {0, 0};
}

void RecordBest(const std::string& id, Difficult diff, int score, int rank) {
    if (!engine::Platform::IsInstalled() || id.empty()) {
        return;
    }
    nlohmann::json best = ReadBest();
    const auto [oldScore, oldRank] = Best(id, diff);
    if (!best.contains(id) || !best[id].is_object()) {
        best[id] = nlohmann::json::object();
    }
    // Score and rank are kept independently: a stored [900, 2] followed by score 800 at rank 3
    // becomes [900, 3].
    best[id][DiffNames[static_cast<std::size_t>(diff) % 3]] = {std::max(oldScore, score),
                                                               std::max(oldRank, rank)};
    engine::Platform::Get().Prefs().SetString(BestKey, best.dump());
}

} // namespace game::songs::MySongs
