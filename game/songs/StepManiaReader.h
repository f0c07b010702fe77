#pragma once

#include "game/songs/ImportTypes.h"

#include <string>
#include <string_view>

namespace game::songs {

/// Reads a StepMania simfile (`.ssc` or `.sm`): #TITLE, #ARTIST, #MUSIC, #OFFSET, #BPMS with
/// changes, #STOPS and #DELAYS (song-wide, or a chart's own in `.ssc`), and its dance-single
/// charts: Beginner and Easy give EASY, Medium NORMAL, Hard and Challenge HARD, the hardest
/// (then the highest meter) when several give one. Taps, holds and rolls (as holds) are kept;
/// mines, lifts and fakes are skipped and counted. `folder` resolves #MUSIC. Throws ImportError
/// "<file>: line N: <problem>".
ReadSong ReadStepMania(std::string_view text, const std::string& fileName, const std::string& folder);

} // namespace game::songs
