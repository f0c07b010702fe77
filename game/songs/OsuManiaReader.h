#pragma once

#include "game/songs/ImportTypes.h"

#include <string>
#include <string_view>

namespace game::songs {

/// One osu!mania 4-key difficulty (`Mode: 3`, `CircleSize: 4`): its notes (taps and holds, the
/// lane from x), AudioFilename resolved in `folder`, AudioLeadIn, the first timing point's tempo,
/// Title, Artist and Version. Throws ImportError "<file>: line N: <problem>"; a beatmap of another
/// mode or key count is refused with what it is.
struct OsuDifficulty {
    RawChart chart;
    std::string title, artist, audioPath;
    /// Notes per minute over the chart's span (orders a folder's difficulties).
    double density = 0;
};
OsuDifficulty ReadOsuMania(std::string_view text, const std::string& fileName, const std::string& folder);

/// Puts a folder's difficulties into EASY, NORMAL and HARD by note density: one goes to NORMAL;
/// two to EASY and HARD; more: the sparsest EASY, the middle one NORMAL, the densest HARD.
ReadSong CombineOsuDifficulties(std::vector<OsuDifficulty> difficulties, std::vector<std::string> files);

} // namespace game::songs
