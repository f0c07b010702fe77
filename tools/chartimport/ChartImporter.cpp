// The chart tool is a front of the game's song importer: the same reader and chart builder.
#include "tools/chartimport/ChartImporter.h"

#include "game/songs/ChartBuilder.h"
#include "game/songs/SectionChartReader.h"

#include <cmath>

namespace chartimport {

// The option check, the reader and the builder share one try block, so a refusal from one of them
// becomes the text in `error`, and `chart` stays empty.
ImportResult ImportChart(std::string_view text, const ImportOptions& options) {
    ImportResult result;
    try {
        // NaN needs the isfinite test: `NaN < 0` is false, so the range checks alone would accept
        // it.
        if (!std::isfinite(options.noteDelay) || !std::isfinite(options.startTime) || options.startTime < 0 ||
            options.noteDelay < 0) {
            throw game::songs::ImportError(
                "--note-delay must be finite and 0 or more, --start-time finite and 0 or more");
        }
        game::songs::ReadSong song = game::songs::ReadSectionChart(text, "");
        game::songs::RawChart raw = std::move(*song.charts[1]);
        raw.leadIn = options.noteDelay;
        raw.startTime = options.startTime;
        // The reader's counters go on to BuildChart through this reference, so the total in
        // `dropped` is summed after it returns.
        game::songs::SkipCounts& skipped = song.skipped;
        game::songs::BuiltChart built = game::songs::BuildChart(raw, skipped);
        // The tolerance ignores rounding noise. With a noteDelay of 0.2 and a shift of 0.5, the
        // message asks for at least 0.700000.
        if (built.shiftedBy > 1e-9 && !options.shift) {
            const game::songs::RawNote& early = *built.earliest;
            throw game::songs::ImportError(
                early.where + "[0]: the note at " + std::to_string(early.timeMs / 1000.0) +
                " s would be released before the match starts; pass --shift, or a --note-delay of at least " +
                std::to_string(options.noteDelay + built.shiftedBy));
        }
        result.shiftedBy = built.shiftedBy;
        result.dropped =
            skipped.unplayable + skipped.crowded + skipped.events + skipped.kinds + skipped.otherLanes;
        result.chart = std::move(built.chart);
    } catch (const std::exception& error) {
        result.error = error.what();
    }
    return result;
}

} // namespace chartimport
