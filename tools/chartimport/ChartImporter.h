#pragma once

#include <nlohmann/json.hpp>

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace chartimport {

/// How a chart is lined up with its audio.
struct ImportOptions {
    /// Written as the chart's noteDelay, seconds (default 0).
    double noteDelay = 0;
    /// Written as the chart's startTime: clip position where playback starts, seconds (default 0).
    double startTime = 0;
    /// When a note would have to be released before the match clock's 0, delay the audio
    /// (raise noteDelay) just enough that the first note is released at 0, instead of failing.
    bool shift = false;
};

/// The converted chart wrapper, or why the input cannot be converted ("<field path>: <problem>").
struct ImportResult {
    std::optional<nlohmann::json> chart;
    std::string error;
    /// How much noteDelay was raised by `shift`, seconds (0 when nothing moved).
    double shiftedBy = 0;
    /// Notes left out: events, special kinds, extra lanes, and what one target cannot catch.
    int dropped = 0;
};

/// Converts a section-based chart (wrapped or flat; see game/songs/SectionChartReader.h) into
/// our wrapper with the game's importer: every note is released so that it reaches the target
/// line at its authored time, sorted over the whole chart, reduced to what one target can catch
/// (game/songs/ChartBuilder.h), holds lasting their authored length. The result passes the
/// game's chart loader.
ImportResult ImportChart(std::string_view text, const ImportOptions& options);

/// The command line: `lanefire-chartimport IN.json OUT.json [--note-delay S] [--start-time S]
/// [--shift]`. Writes OUT through a temporary file and a rename, so it never leaves half a
/// file. Returns the exit code: 0 done, 1 bad arguments or bad input (nothing written).
int RunChartImport(std::span<const std::string> args, std::ostream& out, std::ostream& err);

} // namespace chartimport
