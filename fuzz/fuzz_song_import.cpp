// Fuzz target: a chart players bring (the first byte picks StepMania, osu!mania or a section-based
// chart). What a reader accepts must build into a chart the game loads, with no more than the
// note limit; anything else must be refused with an ImportError.
#include "engine/base/Assert.h"
#include "game/content/ChartLoader.h"
#include "game/songs/ChartBuilder.h"
#include "game/songs/OsuManiaReader.h"
#include "game/songs/SectionChartReader.h"
#include "game/songs/StepManiaReader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        game::songs::ReadSong song;
        switch (data[0] % 4) {
        case 0:
            song = game::songs::ReadStepMania(text, "f.sm", ".");
            break;
        case 1:
            song = game::songs::ReadStepMania(text, "f.ssc", ".");
            break;
        case 2:
            song = game::songs::CombineOsuDifficulties({game::songs::ReadOsuMania(text, "f.osu", ".")}, {});
            break;
        default:
            song = game::songs::ReadSectionChart(text, "f.json");
            break;
        }
        for (const auto& chart : song.charts) {
            if (!chart) {
                continue;
            }
            ENGINE_ASSERT(static_cast<int>(chart->notes.size()) <= game::songs::Limits::NotesPerDifficulty,
                          "a reader let more notes through than the limit");
            const game::songs::BuiltChart built = game::songs::BuildChart(*chart, song.skipped);
            const game::ChartLoadResult loaded = game::LoadChart(built.chart.dump(), "built.json");
            ENGINE_ASSERT(loaded.song.has_value(),
                          "the builder made a chart the game refuses: " + loaded.error);
        }
    } catch (const game::songs::ImportError&) {
        // refused with a message: fine
    }
    return 0;
}
