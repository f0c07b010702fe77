// Fuzz target: a chart file (assets/charts): loaded and checked against the loader's rules.
#include "fuzz/QuietLog.h"
#include "game/content/ChartLoader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return game::FuzzChartLoader(data, size);
}
