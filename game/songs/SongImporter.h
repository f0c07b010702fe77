#pragma once

#include "game/songs/ImportTypes.h"

#include <filesystem>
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

/// Imports `path` into `dataDir`/songs/<id>/: a StepMania song folder or simfile (`.ssc`, else
/// `.sm`), an osu!mania 4-key beatmap or a folder of them, or a section-based JSON chart (its
/// audio beside it: the chart's own name, `Inst`, `audio` or the folder's one audio file, unless
/// `audioPath` names it). The folder holds the converted charts (EASY.json, NORMAL.json,
/// HARD.json, those the source has), a copy of the audio and `manifest.json`. The import is
/// atomic: it is built in a hidden folder, flushed to disk and renamed into place, so it fails
/// leaving nothing or appears complete. The id is the content hash of the chart files and the
/// audio, so importing the same files again is recognised. Never touches assets or the save.
ImportOutcome ImportSong(const std::string& path, const std::string& audioPath,
                         const std::filesystem::path& dataDir);

} // namespace game::songs
