#pragma once

#include "game/content/ChartRecords.h"
#include "game/content/SongConfig.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace game::songs {

/// Practice speeds: a song slowed down with its pitch kept, to learn a hard stretch. Results at
/// any speed but 1 are never kept as bests and change nothing of the player's progress.
namespace PracticeSpeed {

/// The speeds offered, normal first: 1, 0.75, 0.5; only 1 in builds without the time-stretcher.
std::vector<double> Offered();
/// "1x", "0.75x", "0.5x".
std::string Label(double speed);

/// `chart` as it plays over its music slowed to `speed`: every note reaches the target line at
/// (its time in the music) / `speed` in the stretched music, holds last 1 / `speed` as long, the
/// tempo is `speed` times the chart's; the notes fall as fast as ever and the judgement windows
/// are the same, in seconds of play. The match clock itself runs as always (the engine's time
/// scale is left to the pause). Notes that would come before the first one's time get the audio
/// delayed instead, so none comes sooner than at normal speed.
Song ChartAt(const Song& chart, double speed);

/// A copy of `song` at `speed`: its music stretched once when its data is loaded (the stretched
/// samples in an unnamed scratch file in `scratchFolder` when given), each chart by ChartAt, and
/// no gold for a win.
std::shared_ptr<SongConfig> SongAt(const SongConfig& song, double speed,
                                   const std::filesystem::path& scratchFolder);

} // namespace PracticeSpeed
} // namespace game::songs
