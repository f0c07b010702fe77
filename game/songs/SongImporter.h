#pragma once

#include "game/songs/ImportTypes.h"

#include "engine/base/Task.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

namespace game::songs {

/// What one import did.
struct ImportOutcome {
    bool ok = false;
    /// The song's id under DATA-DIR/songs (set when ok).
    std::string id;
    std::string title;
    /// The same files were imported before; nothing was written.
    bool already = false;
    /// ok: a one-line summary (difficulties, notes, what was left out); otherwise why not,
    /// naming the file, the line or field, and the limit.
    std::string message;
};

/// Where an import stands.
enum class ImportStage { Reading, Analysing, Charting, Storing, Done };
/// What a player reads for a stage ("Decoding and finding the beats").
const char* ImportStageText(ImportStage stage);

struct ImportProgress {
    ImportStage stage = ImportStage::Reading;
    /// How much of the whole import is done, 0..1.
    float fraction = 0;
};

/// One import (see ImportSong) done in small steps, so it can run off the frame or, where there
/// are no threads, a slice a frame: reading the charts, decoding and analysing a plain audio file
/// a block at a time, building each difficulty, hashing, storing. Progress may be read from any
/// thread while another steps it.
class ImportJob {
public:
    ImportJob(std::string path, std::string audioPath, std::filesystem::path dataDir);
    ~ImportJob();
    ImportJob(const ImportJob&) = delete;
    ImportJob& operator=(const ImportJob&) = delete;

    /// Does up to `units` units of work (a block of audio of some thousands of frames, a chart
    /// file, a difficulty, the store); true once finished. A stop request ends it as failed
    /// ("cancelled"), nothing stored.
    bool Step(int units, engine::StopToken stop = {});
    ImportProgress Progress() const;
    bool Finished() const { return finished.load(std::memory_order_acquire); }
    /// What the import did; set once Finished.
    const ImportOutcome& Outcome() const { return outcome; }
    /// The last Step ended waiting for the platform to decode the audio in the background (the
    /// browser): a later Step, after a frame, gets further.
    bool WaitsForDecoder() const { return waiting; }

private:
    struct Work;
    void Advance();
    void CheckAudio();
    void BuildDifficulty(std::size_t d);
    void Store();
    void Fail(const std::string& message);
    void Report(ImportStage now, double done);

    std::unique_ptr<Work> work;
    std::atomic<ImportStage> stage{ImportStage::Reading};
    std::atomic<float> fraction{0};
    std::atomic<bool> finished{false};
    bool waiting = false;
    ImportOutcome outcome;
};

/// Imports `path` into `dataDir`/songs/<id>/: a StepMania song folder or simfile (`.ssc`, else
/// `.sm`), an osu!mania 4-key beatmap or a folder of them, or a section-based JSON chart (its
/// audio beside it: the chart's own name, `Inst`, `audio` or the folder's one audio file, unless
/// `audioPath` names it). The folder holds the converted charts (EASY.json, NORMAL.json,
/// HARD.json, those the source has), a copy of the audio and `manifest.json`. The import is
/// atomic: it is built in a hidden folder, flushed to disk and renamed into place, so it fails
/// leaving nothing or appears complete. The id is the content hash of the chart files and the
/// audio, so importing the same files again is recognised. Never touches assets or the save.
/// Runs the job to its end at once; where the platform decodes audio only in the background, an
/// import that needs it fails saying so (the My songs tab's import waits for it frame by frame).
ImportOutcome ImportSong(const std::string& path, const std::string& audioPath,
                         const std::filesystem::path& dataDir);

} // namespace game::songs
