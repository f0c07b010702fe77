/*
 * Imports a song from a chart file, a folder of charts or a plain audio file, and stores it with a
 * manifest. ImportJob::Step drives the work in small units through Reading, Analysing (plain audio
 * only), Charting and Storing, so a caller can spread it out, follow it and stop it. What one step
 * leaves for the next is kept in Work, which Store or Fail frees when the job ends. Problems are
 * thrown as exceptions anywhere below Step, which turns them into the outcome's message.
 * ImportSong runs the same job in one blocking call.
 */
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

// Indexed by difficulty slot: 0, 1 and 2 mean the same in the read charts, the built charts and
// SlotOfSectionChart. The names also become the stored chart files' names and the manifest's keys.
const char* const DiffNames[3] = {"EASY", "NORMAL", "HARD"};

std::string Lower(std::string s) {
    for (char& c : s) {
        // tolower is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes; hence the cast to unsigned char first.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
}

bool IsAudioExtension(const fs::path& p) {
    const std::string e = Lower(p.extension().string());
    return e == ".ogg" || e == ".mp3" || e == ".flac" || e == ".wav" || e == ".oga";
}

// One megabyte is 1 << 20 bytes here, so 1572864 bytes read "1.5 MB".
std::string Megabytes(long long bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", double(bytes) / double(1 << 20));
    return text;
}

// Throws when the size cannot be found or is over the limit; a file of exactly `limit` bytes
// passes. `what` ends the message, as in "a chart file".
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
    // A file that became shorter since its size was taken gives a short read, which fails here. An
    // empty file passes and gives an empty text, left to the format's reader.
    if (!in || ec || !in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        throw ImportError(file.string() + ": cannot be read");
    }
    return text;
}

// Files directly in the folder, not in its subfolders. The extensions must be given in lower case
// with their dot, since they are compared with a lowered one. A folder that cannot be opened gives
// an empty list.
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
    // Directory order is unspecified; sorting makes the callers that take the first file choose
    // the same one each time.
    std::sort(found.begin(), found.end());
    return found;
}

// EASY for "-easy", HARD for "-hard", NORMAL otherwise (the common naming of these charts).
int SlotOfSectionChart(const fs::path& file) {
    // "Song-Hard.json" has the lowered stem "song-hard" and goes to slot 2.
    const std::string stem = Lower(file.stem().string());
    if (stem.ends_with("-easy") || stem.ends_with("_easy")) {
        return 0;
    }
    if (stem.ends_with("-hard") || stem.ends_with("_hard")) {
        return 2;
    }
    return 1;
}

// Merges the charts of one folder, one file per difficulty, into one song. `files` must not be
// empty, as the search for the audio starts from the first.
ReadSong ReadSectionCharts(const std::vector<fs::path>& files) {
    ReadSong song;
    for (const fs::path& file : files) {
        ReadSong one = ReadSectionChart(ReadChartFile(file), file.string());
        const auto slot = static_cast<std::size_t>(SlotOfSectionChart(file));
        // Two plain names, such as song.json and other.json, both ask for NORMAL; the import is
        // refused rather than one of them picked silently.
        if (song.charts[slot]) {
            throw ImportError(file.string() + ": a second chart for " + DiffNames[slot] +
                              " in the same folder (name them -easy, -hard or plain)");
        }
        song.charts[slot] = std::move(one.charts[1]);
        song.format = one.format;
        // The first file that has a title gives it to the song.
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
    // The first match wins, as later ones find audioPath set. For song.json the search goes
    // song.ogg, song.mp3, song.flac, song.wav, then Inst.ogg and so on.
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
        // With two or more audio files there is no telling which belongs to the chart. The path
        // then stays empty, and CheckAudio refuses the import unless the caller named the audio.
        if (audio.size() == 1) {
            song.audioPath = audio.front().string();
        }
    }
    return song;
}

// `single` means the user pointed at this very beatmap, so its refusal is the answer. In a folder
// a refusal matters only if no beatmap could be read, and then the last one is reported.
ReadSong ReadOsuFiles(const std::vector<fs::path>& files, bool single) {
    std::vector<OsuDifficulty> difficulties;
    std::vector<std::string> names;
    std::string lastRefusal;
    for (const fs::path& file : files) {
        try {
            difficulties.push_back(
                ReadOsuMania(ReadChartFile(file), file.string(), file.parent_path().string()));
            // Added only after the read succeeded, so names[i] stays the file of difficulties[i].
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

// In a folder the first format found decides, in the order .ssc, .sm, .osu, .json, and files of
// the others are ignored. From the StepMania formats only the first file by name is read, while
// .osu and .json files are combined. A .json that is not such a chart fails the whole folder.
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
    throw ImportError(path.string() + ": not a chart this game reads (.ssc, .sm, .osu, .json)");
}

// Joins the counts above 0, for example "3 event notes, 2 mines". The result is empty when nothing
// was left out, which the callers test before adding it to a message.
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

// Plain audio: the limits first, since the whole file is decoded to chart it.
void CheckPlainAudio(const fs::path& path) {
    CheckSize(path, Limits::AudioFileBytes, "an audio file");
    engine::AudioFileInfo info;
    if (std::string problem = engine::ProbeAudioFile(path.string(), info); !problem.empty()) {
        throw ImportError(problem);
    }
    if (info.Seconds() > Limits::AudioSeconds) {
        throw ImportError(path.string() + ": " + std::to_string(static_cast<int>(info.Seconds())) +
                          " s of audio is over the limit of 20 minutes");
    }
}

// The extension alone is not enough: a folder may be called "song.ogg" and is then searched for
// charts.
bool IsPlainAudio(const fs::path& path) {
    std::error_code ec;
    return IsAudioExtension(path) && !fs::is_directory(path, ec);
}

} // namespace

const char* ImportStageText(ImportStage stage) {
    switch (stage) {
    case ImportStage::Reading:
        return "Reading";
    case ImportStage::Analysing:
        return "Decoding and finding the beats";
    case ImportStage::Charting:
        return "Charting";
    case ImportStage::Storing:
        return "Storing";
    case ImportStage::Done:
        return "Done";
    }
    return "";
}

// The job's state between steps. It is freed as soon as the job finishes, so nothing may touch it
// once `finished` is set.
struct ImportJob::Work {
    std::string path;
    // When not empty, used instead of the audio the chart names.
    std::string audioOverride;
    fs::path dataDir;

    ReadSong song;
    // Keeps the charts from being read again when the Reading step is retaken because the audio
    // was not ready.
    bool sourceRead = false;
    // Set only while plain audio is analysed; Step tests it to know that it must feed blocks.
    std::unique_ptr<AudioCharter> charter;
    // The file that error messages name, set by CheckAudio along with `audio` and `audioSeconds`.
    std::string chartName;
    std::string audio;
    double audioSeconds = 0;
    // A slot stays empty when the source has no such chart or when it leaves the player nothing to
    // catch.
    std::array<std::optional<BuiltChart>, 3> built;
    std::size_t nextDifficulty = 0;
    std::string id;
    bool hashed = false;
};

// Only keeps its arguments. The source is first looked at in Step, so a bad path shows up as a
// failed outcome and not as an exception from here.
ImportJob::ImportJob(std::string path, std::string audioPath, std::filesystem::path dataDir)
    : work(std::make_unique<Work>()) {
    work->path = std::move(path);
    work->audioOverride = std::move(audioPath);
    work->dataDir = std::move(dataDir);
}

// Defined here because deleting Work needs its full type, which this file defines.
ImportJob::~ImportJob() = default;

ImportProgress ImportJob::Progress() const {
    return {stage.load(std::memory_order_acquire), fraction.load(std::memory_order_relaxed)};
}

// The fraction is written before the stage, and the stage with release order. A thread that sees a
// new stage through Progress thus also sees a fraction at least as new.
void ImportJob::Report(ImportStage now, double done) {
    fraction.store(static_cast<float>(std::clamp(done, 0.0, 1.0)), std::memory_order_relaxed);
    stage.store(now, std::memory_order_release);
}

// Does up to `units` units of work and returns true once the job has finished, well or not.
// Further calls then return true and do nothing. When it returns false with `waiting` set, the
// audio was not ready and the same step is tried again on the next call.
bool ImportJob::Step(int units, engine::StopToken stop) {
    if (finished) {
        return true;
    }
    waiting = false;
    try {
        for (int unit = 0; unit < units && !finished; ++unit) {
            // Asked before each piece of work, so a stop cannot interrupt Store halfway. It ends
            // the job by the same path as an error.
            if (stop.stop_requested()) {
                throw ImportError(work->path + ": the import was cancelled; nothing was stored");
            }
            // A plain audio file is analysed in many small units; every other unit is one step.
            if (work->charter && stage.load(std::memory_order_relaxed) == ImportStage::Analysing) {
                // A few blocks at a time, so a stop request is seen within milliseconds.
                const int blocks = std::clamp(units - unit, 1, 16);
                const bool done = work->charter->Step(blocks);
                // The loop adds the last one. With 40 units the charter gets 16, 16 and 8 blocks.
                unit += blocks - 1;
                // Analysis fills the bar from 0.05 to 0.85; halfway through it stands at 0.45.
                Report(ImportStage::Analysing, 0.05 + 0.8 * work->charter->Fraction());
                if (done) {
                    // The result has the same form as a song read from chart files, so charting
                    // and storing treat both alike.
                    work->song = work->charter->Finish();
                    work->charter.reset();
                    CheckAudio();
                    Report(ImportStage::Charting, 0.85);
                }
                continue;
            }
            Advance();
        }
    } catch (const engine::AudioNotReady&) {
        // The platform decodes the audio in the background: the step is taken again next time.
        waiting = true;
    } catch (const ImportError& error) {
        // An ImportError already names its file; other exceptions get the source path put in
        // front.
        Fail(error.what());
    } catch (const std::exception& error) {
        Fail(work->path + ": " + error.what());
    }
    return finished;
}

void ImportJob::Fail(const std::string& message) {
    // Store may have filled in the id and title before it failed; clearing the outcome keeps them
    // out of a failed result.
    outcome = {};
    outcome.message = message;
    work.reset();
    finished = true;
    // Reported last: a thread that sees Done through Progress also sees the outcome written before
    // it.
    Report(ImportStage::Done, 1);
}

// Does one piece of the current stage. The stage moves on only after its work succeeded, so a step
// cut short by AudioNotReady starts again at the same stage.
void ImportJob::Advance() {
    Work& w = *work;
    switch (stage.load(std::memory_order_relaxed)) {
    case ImportStage::Reading: {
        const fs::path path(w.path);
        std::error_code ec;
        if (!fs::exists(path, ec)) {
            throw ImportError(path.string() + ": no such file or folder");
        }
        // Plain audio has no chart to read, so it skips ReadSource and its charts come from the
        // charter.
        if (IsPlainAudio(path)) {
            CheckPlainAudio(path);
            w.charter = std::make_unique<AudioCharter>(path.string());
            Report(ImportStage::Analysing, 0.05);
            return;
        }
        if (!w.sourceRead) {
            w.song = ReadSource(path);
            w.sourceRead = true;
        }
        CheckAudio();
        Report(ImportStage::Charting, 0.4);
        return;
    }
    case ImportStage::Analysing:
        return; // Step feeds the charter
    case ImportStage::Charting: {
        while (w.nextDifficulty < 3 && !w.song.charts[w.nextDifficulty]) {
            ++w.nextDifficulty;
        }
        if (w.nextDifficulty < 3) {
            // One difficulty per step, so progress and stop requests get a turn in between.
            BuildDifficulty(w.nextDifficulty++);
            // With analysis behind it, plain audio has only 0.85 to 0.95 left for charting; chart
            // files have 0.4 to 0.9. After the first of three slots that gives about 0.88 and
            // 0.57.
            const double base = w.song.format == "audio" ? 0.85 : 0.4;
            const double span = w.song.format == "audio" ? 0.1 : 0.5;
            Report(ImportStage::Charting, base + span * double(w.nextDifficulty) / 3.0);
            return;
        }
        // Past this point at least one difficulty is built. The message lists what was left out,
        // as that is often why nothing remains.
        if (!w.built[0] && !w.built[1] && !w.built[2]) {
            const std::string skipped = SkipSummary(w.song.skipped);
            throw ImportError(w.chartName + ": no playable notes" +
                              (skipped.empty() ? "" : " (left out: " + skipped + ")"));
        }
        if (w.song.title.empty()) {
            w.song.title = fs::path(w.chartName).stem().string();
        }
        Report(ImportStage::Storing, 0.95);
        return;
    }
    case ImportStage::Storing:
        // Hashing and storing are separate steps, so a stop request can still be seen between
        // them.
        if (!w.hashed) {
            // The id covers the charts and the audio together; Store looks it up to find an
            // earlier import.
            std::vector<std::string> hashed = w.song.chartFiles;
            hashed.push_back(w.audio);
            w.id = ContentHash(hashed);
            w.hashed = true;
            Report(ImportStage::Storing, 0.97);
            return;
        }
        Store();
        return;
    case ImportStage::Done:
        return;
    }
}

// Chooses the audio, checks it, and sets what charting and storing need: chartName, audio and
// audioSeconds. It runs after the source is read or the analysis is finished, and before the stage
// becomes Charting.
void ImportJob::CheckAudio() {
    Work& w = *work;
    const ReadSong& song = w.song;
    const fs::path path(w.path);
    w.chartName = song.chartFiles.empty() ? path.string() : song.chartFiles.front();
    std::string audio = w.audioOverride.empty() ? song.audioPath : w.audioOverride;
    if (audio.empty()) {
        throw ImportError(w.chartName + ": no audio: " +
                          (song.format == "stepmania" ? std::string("#MUSIC is missing")
                           : song.format == "osu"     ? std::string("AudioFilename is missing")
                                                  : std::string("put the song's audio beside the chart")) +
                          " (or name it with --audio FILE)");
    }
    std::error_code ec;
    if (!fs::is_regular_file(audio, ec)) {
        throw ImportError(w.chartName + ": the audio " + audio + " is not there" +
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
    // Set only after the checks above, so the later stages can count on an existing file within
    // the limits and with a length above 0.
    w.audio = audio;
    w.audioSeconds = info.Seconds();
}

// One difficulty within the limits, then built.
void ImportJob::BuildDifficulty(std::size_t d) {
    Work& w = *work;
    const RawChart& chart = *w.song.charts[d];
    const std::string label =
        std::string(DiffNames[d]) + (chart.label.empty() ? "" : " (" + chart.label + ")");
    if (static_cast<int>(chart.notes.size()) > Limits::NotesPerDifficulty) {
        throw ImportError(w.chartName + ": " + label + ": " + std::to_string(chart.notes.size()) +
                          " notes, over the limit of " + std::to_string(Limits::NotesPerDifficulty) +
                          " for one difficulty");
    }
    // The room is the 2 s the messages speak of: a 180 s song takes notes up to 182000 ms.
    const double lastAllowedMs = (w.audioSeconds + Limits::PastAudioEndSeconds) * 1000.0;
    for (const RawNote& note : chart.notes) {
        // A little before the audio is still playable (the audio waits); more is a wrong offset.
        if (note.timeMs < -Limits::PastAudioEndSeconds * 1000.0) {
            throw ImportError(w.chartName + ": " + note.where + ": a note at " +
                              std::to_string(note.timeMs / 1000) +
                              " s comes more than 2 s before the audio starts");
        }
        if (note.timeMs > lastAllowedMs) {
            throw ImportError(w.chartName + ": " + note.where + ": a note at " +
                              std::to_string(note.timeMs / 1000) + " s is past the end of the audio (" +
                              std::to_string(w.audioSeconds) + " s) by more than 2 s");
        }
    }
    BuiltChart built = BuildChart(chart, w.song.skipped);
    if (built.playerNotes == 0) {
        w.song.skipped.warnings.push_back(label + " has no notes to play and is left out");
        return;
    }
    w.built[d] = std::move(built);
}

// Writes the manifest, the built charts and the audio as one set, or only reports the song when
// its id is already stored.
void ImportJob::Store() {
    Work& w = *work;
    ReadSong& song = w.song;
    // `id` and `song` refer into Work, so the outcome must be filled in before work.reset().
    const std::string& id = w.id;
    outcome.id = id;
    outcome.title = song.title;
    if (IsStored(w.dataDir, id)) {
        outcome.ok = true;
        outcome.already = true;
        outcome.message = "\"" + song.title + "\" is already imported as " + id;
        finished = true;
        work.reset();
        Report(ImportStage::Done, 1);
        return;
    }
    nlohmann::json manifest;
    manifest["id"] = id;
    manifest["title"] = song.title;
    manifest["artist"] = song.artist;
    nlohmann::json sources = nlohmann::json::array();
    for (const std::string& f : song.chartFiles) {
        // Names without their folders, so the manifest does not hold where the files lay on this
        // machine.
        sources.push_back(fs::path(f).filename().string());
    }
    manifest["source"] = {
        {"format", song.format}, {"files", sources}, {"audio", fs::path(w.audio).filename().string()}};
    manifest["hash"] = id;
    // The stored audio gets a fixed name and a lowered extension: "My Song.MP3" becomes
    // "audio.mp3".
    const std::string audioName = "audio" + Lower(fs::path(w.audio).extension().string());
    manifest["audio"] = audioName;
    manifest["audioSeconds"] = w.audioSeconds;
    nlohmann::json diffs = nlohmann::json::array();
    nlohmann::json counts = nlohmann::json::object();
    std::vector<StoredFile> files;
    std::string summary;
    for (std::size_t d = 0; d < 3; ++d) {
        if (!w.built[d]) {
            continue;
        }
        diffs.push_back(DiffNames[d]);
        counts[DiffNames[d]] = w.built[d]->playerNotes;
        // A stored file is given either as text, like the charts and the manifest, or as the path
        // of a file, like the audio.
        files.push_back({std::string(DiffNames[d]) + ".json", w.built[d]->chart.dump(1) + "\n", {}});
        summary += std::string(summary.empty() ? "" : ", ") + DiffNames[d] + " " +
                   std::to_string(w.built[d]->playerNotes);
    }
    manifest["difficulties"] = diffs;
    manifest["notes"] = counts;
    const SkipCounts& s = song.skipped;
    manifest["skipped"] = {{"unplayable", s.unplayable}, {"crowded", s.crowded}, {"events", s.events},
                           {"kinds", s.kinds},           {"mines", s.mines},     {"lifts", s.lifts},
                           {"otherLanes", s.otherLanes}};
    manifest["warnings"] = s.warnings;
    files.push_back({audioName, {}, w.audio});
    files.push_back({"manifest.json", manifest.dump(1) + "\n", {}});
    // An empty answer means success. Only then is the outcome marked ok; a problem goes to Fail by
    // way of Step.
    if (std::string problem = StoreAtomically(w.dataDir, id, files); !problem.empty()) {
        throw ImportError(problem);
    }
    outcome.ok = true;
    const std::string skipped = SkipSummary(s);
    outcome.message = "imported \"" + song.title + "\" as " + id + ": " + summary + " notes" +
                      (skipped.empty() ? "" : "; left out " + skipped);
    for (const std::string& warning : s.warnings) {
        outcome.message += "\n  warning: " + warning;
    }
    finished = true;
    work.reset();
    Report(ImportStage::Done, 1);
}

// Runs an import to its end on the calling thread. The loop is needed because a long analysis can
// use up more than one call's units.
ImportOutcome ImportSong(const std::string& path, const std::string& audioPath, const fs::path& dataDir) {
    ImportJob job(path, audioPath, dataDir);
    while (!job.Step(1 << 20)) {
        // Waiting here would spin without giving the decoder its turn, so the import ends with a
        // message that names the way that works.
        if (job.WaitsForDecoder()) {
            ImportOutcome outcome;
            outcome.message = path +
                              ": the audio is decoded in the background here: import it from the My songs "
                              "tab; nothing was stored";
            return outcome;
        }
    }
    return job.Outcome();
}

} // namespace game::songs
