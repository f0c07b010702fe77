// Start-up cost of the content: the whole shipped catalogue (every score and skeleton; the charts
// are only found), the same with every chart parsed as well (what start-up did when it parsed
// them all, one after another here), and one chart on its own.

#include "game/content/CatalogueLoader.h"
#include "game/content/ChartLoader.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

const std::string AssetsDir = std::string(LANEFIRE_SOURCE_DIR) + "/assets";

void BM_LoadShippedCatalogue(benchmark::State& state) {
    for (auto _ : state) {
        game::CatalogueLoadResult result = game::LoadCatalogue(AssetsDir);
        if (!result) {
            state.SkipWithError(result.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_LoadShippedCatalogue)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadShippedCatalogueAndEveryChart(benchmark::State& state) {
    for (auto _ : state) {
        game::CatalogueLoadResult result = game::LoadCatalogue(AssetsDir);
        if (!result) {
            state.SkipWithError(result.error.c_str());
            break;
        }
        for (const auto& song : result.catalogue->Songs) {
            if (const std::string& problem = song->LoadCharts(); !problem.empty()) {
                state.SkipWithError(problem.c_str());
                return;
            }
        }
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_LoadShippedCatalogueAndEveryChart)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadLargestChart(benchmark::State& state) {
    std::string largest;
    std::uintmax_t size = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(AssetsDir + "/charts", error)) {
        if (entry.file_size() > size) {
            size = entry.file_size();
            largest = entry.path().string();
        }
    }
    std::string text;
    if (largest.empty() || !game::ReadWholeFile(largest, text)) {
        state.SkipWithError("no charts under assets/charts");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(game::LoadChart(text, "chart.json"));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_LoadLargestChart)->Unit(benchmark::kMicrosecond);

} // namespace
