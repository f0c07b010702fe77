#pragma once

#include "game/songs/ImportTypes.h"

#include <nlohmann/json.hpp>

namespace game::songs {

/// A difficulty turned into the game's chart.
struct BuiltChart {
    /// The chart wrapper `{"song": {...}}`, valid for the game's chart loader.
    nlohmann::json chart;
    /// Notes that count toward the hit counter's maximum.
    int playerNotes = 0;
    /// How much the audio was delayed beyond the asked lead-in so the first note is released at
    /// GO, seconds; and the first note that needed it.
    double shiftedBy = 0;
    const RawNote* earliest = nullptr;
};

/// Keeps what one target can catch and times it for the match.
///
/// The target catches notes within half a unit of it: two notes at once (within two frames) in
/// adjacent lanes are caught together, a jump across lanes or three or four at once are not.
/// Of each group the note nearest the previous position is kept (then its adjacent partner, when
/// neither is a hold); nothing starts while a kept hold runs. Opponent notes that would come in
/// the same frame as another note are left out too, because the match releases one note a frame.
///
/// Each note is released so that it reaches the target line at its authored time; the audio is
/// delayed (noteDelay) when the first note would have to be released before GO. A hold's stored
/// length is the one for which the game's hold rule (a length in beats of the chart's bpm, held
/// until the note falls 2 units per beat below the pass line) ends the hold at its authored end,
/// at any tempo; holds too short for that are played as taps.
BuiltChart BuildChart(const RawChart& raw, SkipCounts& skipped);

} // namespace game::songs
