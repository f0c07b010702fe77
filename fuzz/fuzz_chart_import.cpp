// Fuzz target: a chart in the common section-based layout (tools/chartimport). What the importer
// converts must load in the game, as the importer promises.
#include "fuzz/QuietLog.h"

#include "engine/base/Assert.h"
#include "game/content/ChartLoader.h"
#include "tools/chartimport/ChartImporter.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The first byte picks the options, so shifting and offsets are explored as well.
    chartimport::ImportOptions options;
    if (size > 0) {
        options.shift = (data[0] & 1) != 0;
        options.noteDelay = (data[0] & 2) ? 0.25 : 0;
        options.startTime = (data[0] & 4) ? 1.5 : 0;
    }
    const chartimport::ImportResult result = chartimport::ImportChart(text, options);
    ENGINE_ASSERT(result.chart.has_value() != !result.error.empty(), "an import gives a chart or an error");
    if (result.chart) {
        const game::ChartLoadResult loaded = game::LoadChart(result.chart->dump(), "imported.json");
        ENGINE_ASSERT(loaded.song.has_value(),
                      "the importer wrote a chart the game refuses: " + loaded.error);
    }
    return 0;
}
