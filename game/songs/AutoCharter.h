#pragma once

#include "game/songs/ImportTypes.h"

#include <string>

namespace game::songs {

/// False when this build was made without the beat and onset tracker (aubio).
bool CanChartAudio();

/// Charts a plain audio file: the tempo and beats tracked and the onsets found by aubio, then
/// EASY on the beats (each moved onto an onset within 40 ms) at least 1 s apart, NORMAL adding
/// the onsets between them at least 0.75 s apart, HARD every onset at least 0.38 s apart (about
/// the shipped charts' densities); a note whose sound is held (its loudness stays above half its peak for
/// 0.45 s or more before the next note) becomes a hold. Lanes walk by one, left and right, so every chart is
/// comfortable for one target. Throws ImportError naming the file when it cannot.
ReadSong ChartAudio(const std::string& path);

} // namespace game::songs
