#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace engine {

/// The 50th and 99th percentile of a set of timings, in milliseconds.
struct Percentiles {
    double p50 = 0;
    double p99 = 0;
};
/// Nearest-rank percentiles of `milliseconds` (empty: zeros).
Percentiles PercentilesOf(std::vector<double> milliseconds);

/// One engine frame of a BusyWorld, timed over `frames` frames after a warm-up:
/// {"name":"engine_frame","objects":N,"routines":M,"tweens":T,"frames":F,"p50_ms":..,"p99_ms":..}.
nlohmann::ordered_json MeasureEngineFrame(int objects = 1000, int routines = 200, int tweens = 300,
                                          int frames = 3000);

/// A preference-store save of a `bytes`-long document against BareDurableWrite of the same bytes,
/// alternating, `rounds` each, in `scratchDir` (on the disk being measured; created and left there):
/// {"name":"prefs_save","bytes":B,"store_p50_ms":..,"store_p99_ms":..,"bare_p50_ms":..,"bare_p99_ms":..,
///  "ratio_p50":store/bare,"ratio_p99":..}, or with "error" when a write failed.
nlohmann::ordered_json MeasurePreferenceSave(const std::filesystem::path& scratchDir,
                                             std::size_t bytes = 20 * 1024, int rounds = 200);

/// A save-like JSON document of exactly `bytes` bytes (deterministic).
std::string SampleDocument(std::size_t bytes);

/// Every figure, one JSON line each, written to `out`; the save is measured under `scratchDir`,
/// which is removed afterwards. Returns 0, or 1 when a figure could not be measured.
int RunBench(std::ostream& out, const std::filesystem::path& scratchDir);

} // namespace engine
