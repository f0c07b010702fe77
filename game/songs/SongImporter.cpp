#include "game/songs/SongImporter.h"

#include "engine/audio/AudioFileDecoder.h"
#include "game/content/ChartLoader.h"
#include "game/songs/AutoCharter.h"
#include "game/songs/ChartBuilder.h"
#include "game/songs/OsuManiaReader.h"
#include "game/songs/SectionChartReader.h"
#include "game/songs/SongStore.h"
#include "game/songs/StepManiaReader.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace game::songs {

namespace fs = std::filesystem;

namespace {

const char* const DiffNames[3] = {"EASY", "NORMAL", "HARD"};

std::string Lower(std::string s) {
    for (char& c : s) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
}

bool IsAudioExtension(const fs::path& p) {
    const std::string e = Lower(p.extension().string());
    return e == ".ogg" || e == ".mp3" || e == ".flac" || e == ".wav" || e == ".oga";
}

std::string Megabytes(long long bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", double(bytes) / double(1 << 20));
    return text;
}

void CheckSize(const fs::path& file, long long limit, const char* what) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec) {
        throw ImportError(file.string() + ": cannot be read (" + ec.message() + ")");
    }
    if (static_cast<long long>(size) > limit) {
        throw ImportError(file.string() + ": " + Megabytes(static_cast<long long>(size)) + " is over the " +
                          Megabytes(limit) + " limit for " + what);
    }
}

std::string ReadChartFile(const fs::path& file) {
    CheckSize(file, Limits::ChartFileBytes, "a chart file");
    // Read at its size in one go: a stream that grows as it reads would hold the file twice.
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    std::string text(static_cast<std::size_t>(fs::file_size(file, ec)), '\0');
    if (!in || ec || !in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        throw ImportError(file.string() + ": cannot be read");
    }
    return text;
}

std::vector<fs::path> FilesWith(const fs::path& folder, std::initializer_list<const char*> extensions) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string e = Lower(entry.path().extension().string());
        for (const char* x : extensions) {
            if (entry.is_regular_file() && e == x) {
                found.push_back(entry.path());
            }
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// EASY for "-easy", HARD for "-hard", NORMAL otherwise (the common naming of these charts).
int SlotOfSectionChart(const fs::path& file) {
    const std::string stem = Lower(file.stem().string());
    if (stem.ends_with("-easy") || stem.ends_with("_easy")) {
        return 0;
    }
    if (stem.ends_with("-hard") || stem.ends_with("_hard")) {
        return 2;
    }
    return 1;
}

ReadSong ReadSectionCharts(const std::vector<fs::path>& files) {
    ReadSong song;
    for (const fs::path& file : files) {
        ReadSong one = ReadSectionChart(ReadChartFile(file), file.string());
        const auto slot = static_cast<std::size_t>(SlotOfSectionChart(file));
        if (song.charts[slot]) {
            throw ImportError(file.string() + ": a second chart for " + DiffNames[slot] +
                              " in the same folder (name them -easy, -hard or plain)");
        }
        song.charts[slot] = std::move(one.charts[1]);
        song.format = one.format;
        if (song.title.empty()) {
            song.title = one.title;
        }
        song.skipped.events += one.skipped.events;
        song.skipped.kinds += one.skipped.kinds;
        song.skipped.otherLanes += one.skipped.otherLanes;
        for (auto& w : one.skipped.warnings) {
            song.skipped.warnings.push_back(file.filename().string() + ": " + w);
        }
        song.chartFiles.push_back(file.string());
    }
    // The audio sits beside the chart: its own name, the instrumental, or the folder's only one.
    const fs::path folder = files.front().parent_path();
    for (const std::string& stem :
         {files.front().stem().string(), std::string("Inst"), std::string("inst"), std::string("audio")}) {
        for (const char* ext : {".ogg", ".mp3", ".flac", ".wav"}) {
            const fs::path candidate = folder / (stem + ext);
            if (song.audioPath.empty() && fs::is_regular_file(candidate)) {
                song.audioPath = candidate.string();
            }
        }
    }
    if (song.audioPath.empty()) {
        const auto audio = FilesWith(folder, {".ogg", ".mp3", ".flac", ".wav"});
        if (audio.size() == 1) {
            song.audioPath = audio.front().string();
        }
    }
    return song;
}

ReadSong ReadOsuFiles(const std::vector<fs::path>& files, bool single) {
    std::vector<OsuDifficulty> difficulties;
    std::vector<std::string> names;
    std::string lastRefusal;
    for (const fs::path& file : files) {
        try {
            difficulties.push_back(
                ReadOsuMania(ReadChartFile(file), file.string(), file.parent_path().string()));
            names.push_back(file.string());
        } catch (const ImportError& error) {
            // In a folder, beatmaps of other modes or key counts are passed over.
            if (single) {
                throw;
            }
            lastRefusal = error.what();
        }
    }
    if (difficulties.empty()) {
        throw ImportError(lastRefusal.empty() ? files.front().parent_path().string() + ": no .osu beatmap"
                                              : lastRefusal);
    }
    return CombineOsuDifficulties(std::move(difficulties), std::move(names));
}

ReadSong ReadSource(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        throw ImportError(path.string() + ": no such file or folder");
    }
    if (fs::is_directory(path, ec)) {
        if (auto ssc = FilesWith(path, {".ssc"}); !ssc.empty()) {
            return ReadStepMania(ReadChartFile(ssc.front()), ssc.front().string(), path.string());
        }
        if (auto sm = FilesWith(path, {".sm"}); !sm.empty()) {
            return ReadStepMania(ReadChartFile(sm.front()), sm.front().string(), path.string());
        }
        if (auto osu = FilesWith(path, {".osu"}); !osu.empty()) {
            return ReadOsuFiles(osu, false);
        }
        if (auto json = FilesWith(path, {".json"}); !json.empty()) {
            return ReadSectionCharts(json);
        }
        throw ImportError(path.string() + ": no chart here (.ssc, .sm, .osu or a section-based .json)");
    }
    const std::string ext = Lower(path.extension().string());
    if (ext == ".ssc" || ext == ".sm") {
        return ReadStepMania(ReadChartFile(path), path.string(), path.parent_path().string());
    }
    if (ext == ".osu") {
        return ReadOsuFiles({path}, true);
    }
    if (ext == ".json") {
        return ReadSectionCharts({path});
    }
    if (IsAudioExtension(path)) {
        // The limits first: the whole file is decoded to chart it.
        CheckSize(path, Limits::AudioFileBytes, "an audio file");
        engine::AudioFileInfo info;
        if (std::string problem = engine::ProbeAudioFile(path.string(), info); !problem.empty()) {
            throw ImportError(problem);
        }
        if (info.Seconds() > Limits::AudioSeconds) {
            throw ImportError(path.string() + ": " + std::to_string(static_cast<int>(info.Seconds())) +
                              " s of audio is over the limit of 20 minutes");
        }
        return ChartAudio(path.string());
    }
    throw ImportError(path.string() + ": not a chart this game reads (.ssc, .sm, .osu, .json)");
}

std::string SkipSummary(const SkipCounts& s) {
    std::vector<std::string> parts;
    const auto add = [&](int n, const char* what) {
        if (n > 0) {
            parts.push_back(std::to_string(n) + " " + what);
        }
    };
    add(s.unplayable, "notes one target cannot catch");
    add(s.crowded, "crowded opponent notes");
    add(s.events, "event notes");
    add(s.kinds, "special notes");
    add(s.mines, "mines");
    add(s.lifts, "lifts");
    add(s.otherLanes, "notes in extra lanes");
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        text += (i ? ", " : "") + parts[i];
    }
    return text;
}

} // namespace

namespace {

struct PreparedImport {
    ReadSong song;
    std::string audio;
    double audioSeconds = 0;
    std::array<std::optional<BuiltChart>, 3> built;
};

PreparedImport PrepareImport(const std::string& pathText, const std::string& audioOverride) {
    PreparedImport prepared;
    const fs::path path(pathText);
    prepared.song = ReadSource(path);
    ReadSong& song = prepared.song;
    const std::string chartName = song.chartFiles.empty() ? path.string() : song.chartFiles.front();

    // The audio.
    std::string audio = audioOverride.empty() ? song.audioPath : audioOverride;
    if (audio.empty()) {
        throw ImportError(chartName + ": no audio: " +
                          (song.format == "stepmania" ? std::string("#MUSIC is missing")
                           : song.format == "osu"     ? std::string("AudioFilename is missing")
                                                  : std::string("put the song's audio beside the chart")) +
                          " (or name it with --audio FILE)");
    }
    std::error_code ec;
    if (!fs::is_regular_file(audio, ec)) {
        throw ImportError(chartName + ": the audio " + audio + " is not there" +
                          (song.format == "stepmania" ? " (#MUSIC)"
                           : song.format == "osu"     ? " (AudioFilename)"
                                                      : ""));
    }
    CheckSize(audio, Limits::AudioFileBytes, "an audio file");
    engine::AudioFileInfo info;
    if (std::string problem = engine::ProbeAudioFile(audio, info); !problem.empty()) {
        throw ImportError(problem);
    }
    if (info.Seconds() > Limits::AudioSeconds) {
        throw ImportError(audio + ": " + std::to_string(static_cast<int>(info.Seconds())) +
                          " s of audio is over the limit of 20 minutes");
    }
    if (info.Seconds() <= 0) {
        throw ImportError(audio + ": the file holds no sound");
    }
    prepared.audio = audio;
    prepared.audioSeconds = info.Seconds();

    // Every difficulty within the limits, then built.
    for (std::size_t d = 0; d < 3; ++d) {
        if (!song.charts[d]) {
            continue;
        }
        const RawChart& chart = *song.charts[d];
        const std::string label =
            std::string(DiffNames[d]) + (chart.label.empty() ? "" : " (" + chart.label + ")");
        if (static_cast<int>(chart.notes.size()) > Limits::NotesPerDifficulty) {
            throw ImportError(chartName + ": " + label + ": " + std::to_string(chart.notes.size()) +
                              " notes, over the limit of " + std::to_string(Limits::NotesPerDifficulty) +
                              " for one difficulty");
        }
        const double lastAllowedMs = (info.Seconds() + Limits::PastAudioEndSeconds) * 1000.0;
        for (const RawNote& note : chart.notes) {
            // A little before the audio is still playable (the audio waits); more is a wrong offset.
            if (note.timeMs < -Limits::PastAudioEndSeconds * 1000.0) {
                throw ImportError(chartName + ": " + note.where + ": a note at " +
                                  std::to_string(note.timeMs / 1000) +
                                  " s comes more than 2 s before the audio starts");
            }
            if (note.timeMs > lastAllowedMs) {
                throw ImportError(chartName + ": " + note.where + ": a note at " +
                                  std::to_string(note.timeMs / 1000) + " s is past the end of the audio (" +
                                  std::to_string(info.Seconds()) + " s) by more than 2 s");
            }
        }
        BuiltChart built = BuildChart(chart, song.skipped);
        if (built.playerNotes == 0) {
            song.skipped.warnings.push_back(label + " has no notes to play and is left out");
            continue;
        }
        prepared.built[d] = std::move(built);
    }
    if (!prepared.built[0] && !prepared.built[1] && !prepared.built[2]) {
        const std::string skipped = SkipSummary(song.skipped);
        throw ImportError(chartName + ": no playable notes" +
                          (skipped.empty() ? "" : " (left out: " + skipped + ")"));
    }
    if (song.title.empty()) {
        song.title = fs::path(chartName).stem().string();
    }
    return prepared;
}

} // namespace

ImportOutcome ImportSong(const std::string& path, const std::string& audioPath, const fs::path& dataDir) {
    ImportOutcome outcome;
    try {
        PreparedImport prepared = PrepareImport(path, audioPath);
        ReadSong& song = prepared.song;
        std::vector<std::string> hashed = song.chartFiles;
        hashed.push_back(prepared.audio);
        const std::string id = ContentHash(hashed);
        outcome.id = id;
        outcome.title = song.title;
        if (IsStored(dataDir, id)) {
            outcome.ok = true;
            outcome.already = true;
            outcome.message = "\"" + song.title + "\" is already imported as " + id;
            return outcome;
        }
        nlohmann::json manifest;
        manifest["id"] = id;
        manifest["title"] = song.title;
        manifest["artist"] = song.artist;
        nlohmann::json sources = nlohmann::json::array();
        for (const std::string& f : song.chartFiles) {
            sources.push_back(fs::path(f).filename().string());
        }
        manifest["source"] = {{"format", song.format},
                              {"files", sources},
                              {"audio", fs::path(prepared.audio).filename().string()}};
        manifest["hash"] = id;
        const std::string audioName = "audio" + Lower(fs::path(prepared.audio).extension().string());
        manifest["audio"] = audioName;
        manifest["audioSeconds"] = prepared.audioSeconds;
        nlohmann::json diffs = nlohmann::json::array();
        nlohmann::json counts = nlohmann::json::object();
        std::vector<StoredFile> files;
        std::string summary;
        for (std::size_t d = 0; d < 3; ++d) {
            if (!prepared.built[d]) {
                continue;
            }
            diffs.push_back(DiffNames[d]);
            counts[DiffNames[d]] = prepared.built[d]->playerNotes;
            files.push_back(
                {std::string(DiffNames[d]) + ".json", prepared.built[d]->chart.dump(1) + "\n", {}});
            summary += std::string(summary.empty() ? "" : ", ") + DiffNames[d] + " " +
                       std::to_string(prepared.built[d]->playerNotes);
        }
        manifest["difficulties"] = diffs;
        manifest["notes"] = counts;
        const SkipCounts& s = song.skipped;
        manifest["skipped"] = {{"unplayable", s.unplayable}, {"crowded", s.crowded}, {"events", s.events},
                               {"kinds", s.kinds},           {"mines", s.mines},     {"lifts", s.lifts},
                               {"otherLanes", s.otherLanes}};
        manifest["warnings"] = s.warnings;
        files.push_back({audioName, {}, prepared.audio});
        files.push_back({"manifest.json", manifest.dump(1) + "\n", {}});
        if (std::string problem = StoreAtomically(dataDir, id, files); !problem.empty()) {
            throw ImportError(problem);
        }
        outcome.ok = true;
        const std::string skipped = SkipSummary(s);
        outcome.message = "imported \"" + song.title + "\" as " + id + ": " + summary + " notes" +
                          (skipped.empty() ? "" : "; left out " + skipped);
        for (const std::string& w : s.warnings) {
            outcome.message += "\n  warning: " + w;
        }
    } catch (const ImportError& error) {
        outcome = {};
        outcome.message = error.what();
    } catch (const std::exception& error) {
        outcome = {};
        outcome.message = path + ": " + error.what();
    }
    return outcome;
}

} // namespace game::songs
