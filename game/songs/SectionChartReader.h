#pragma once

#include "game/songs/ImportTypes.h"

#include <string>
#include <string_view>

namespace game::songs {

/// Reads a section-based JSON chart, wrapped (`{"song": {"bpm", "speed", "notes": [...]}}`) or
/// flat (`{"song": "name", "bpm", "speed", "notes": [...]}`); each section is `{"sectionNotes":
/// [[timeMs, lane, holdMs, kind?], ...], "mustHitSection", "changeBPM"?, "bpm"?}`. Event notes
/// (lane -1 with text arguments) and special note kinds are skipped and counted; a section
/// without `mustHitSection` is a non-player section, with a warning; lanes past 7 are skipped.
/// The chart comes back as the NORMAL one (the importer places it by its file name). Throws ImportError
/// "<file>: <field path>: <problem>".
ReadSong ReadSectionChart(std::string_view text, const std::string& fileName);

} // namespace game::songs
