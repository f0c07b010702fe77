#pragma once

#include "game/content/ChartRecords.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

/// A loaded chart, or why it could not be loaded ("<source>: <field path>: <problem>").
struct ChartLoadResult {
    std::optional<Song> song;
    std::string error;
    explicit operator bool() const { return song.has_value(); }
};

/// Reads a chart wrapper `{"song": {...}}` and checks it: lane codes whole numbers -7..7,
/// `timeStart` finite and non-decreasing within a section, `length` finite >= 0 (ms), `bpm` and
/// `speed` finite > 0, `noteDelay`, `startTime`, `endTime` finite (default 0), `mustHitSection`
/// a boolean; unknown fields are refused. `sourceName` starts every error. Never aborts.
ChartLoadResult LoadChart(std::string_view json, std::string_view sourceName);

/// Reads the file at `path` and loads it; errors start with `sourceName` (default: the path).
ChartLoadResult LoadChartFile(const std::string& path, std::string_view sourceName = {});

/// Reads a whole file into `out`; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& out);

/// Fuzzing entry point: loads `size` bytes as a chart and checks the result obeys the rules above.
/// Always returns 0 (the libFuzzer convention).
int FuzzChartLoader(const std::uint8_t* data, std::size_t size);

} // namespace game
