// A preference-store save of a 20 KB document against the bare write + fsync + rename of the same
// bytes. Files go to $LANEFIRE_BENCH_DIR, else ./bench-scratch, so the disk measured is a real one.
#include "engine/app/BareWrite.h"
#include "engine/app/Bench.h"
#include "engine/platform/PreferenceStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

constexpr std::size_t documentBytes = 20 * 1024;

std::filesystem::path ScratchDir() {
    const char* dir = std::getenv("LANEFIRE_BENCH_DIR");
    std::filesystem::path path = dir && *dir ? dir : "bench-scratch";
    std::filesystem::create_directories(path / "bare");
    return path;
}

void PreferenceStoreSave(benchmark::State& state) {
    engine::PreferenceStore store(ScratchDir());
    const std::string document = engine::SampleDocument(documentBytes);
    for (auto _ : state) {
        if (!store.SetString("GameData", document)) {
            state.SkipWithError("the preference store could not save");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * documentBytes));
}

void BareWriteFsyncRename(benchmark::State& state) {
    const std::filesystem::path dir = ScratchDir() / "bare";
    const std::string document = engine::SampleDocument(documentBytes);
    for (auto _ : state) {
        if (!engine::BareDurableWrite(dir / "GameData.tmp", dir / "GameData", document)) {
            state.SkipWithError("the bare write failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * documentBytes));
}

} // namespace

BENCHMARK(PreferenceStoreSave)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BareWriteFsyncRename)->Unit(benchmark::kMillisecond)->UseRealTime();
