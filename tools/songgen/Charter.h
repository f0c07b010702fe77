#pragma once

#include "tools/songgen/Composition.h"

#include <array>
#include <string>
#include <vector>

namespace songgen {

/// One chart note: when it is at the target line (clip seconds), its lane code and hold.
struct ChartNote {
    double clipSeconds = 0;
    int step = 0; ///< the same moment on the song's sixteenth grid
    int pos = 0;
    int holdMs = 0;
};

/// One chart: a section per bar of the song.
struct Chart {
    int bpm = 120;
    double speed = 1.4;
    std::vector<bool> mustHit;
    std::vector<std::vector<ChartNote>> sections;

    /// Notes the player has to catch (the maximum of the hit counter).
    int PlayerNotes() const;
};

/// The charts of `song` at EASY, NORMAL and HARD; `heat` (0..1, how far into the story) raises the
/// scroll speed. Opponent notes follow the counter-line. Player notes follow the whole music (the
/// most prominent part sounding on each sixteenth) through every bar after the first, as dense as
/// the difficulty allows; a `gentle` song (the tutorial) keeps them to the lead of the player's own
/// bars, each difficulty a subset of the one above.
std::array<Chart, 3> MakeCharts(const Composition& song, double heat, bool gentle = false);

/// The chart file text: the wrapper {"song": {...}}, one section per line.
std::string WriteChart(const Chart& chart);

} // namespace songgen
