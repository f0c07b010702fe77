#pragma once

#include "engine/app/CommandLine.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <iosfwd>
#include <vector>

namespace lanefire {

/// One full 540×960 frame of a busy scene (the widget gallery with 60 notes and trails) drawn by
/// the SDL software renderer offscreen, timed over `frames` frames:
/// {"name":"render_frame","frames":F,"p50_ms":..,"p99_ms":..,"budget_ms":16.67,"bar_p99_ms":8.33}.
nlohmann::ordered_json MeasureSoftwareFrame(int frames = 300);

/// The mixer rendering 1024-frame buffers with 8 playing sources, against the buffer's real
/// duration: {"name":"mixer_buffer","sources":8,"buffer_ms":21.33,"p50_ms":..,"p99_ms":..,
/// "ratio_p99":p99/buffer,"bar_ratio":0.05}.
nlohmann::ordered_json MeasureMixerBuffer(int buffers = 2000);

/// What a build that replaces the global operator new counts; a null `count` means the build
/// does not count (the figures then say "counted":false).
struct AllocationCounters {
    std::uint64_t (*count)() = nullptr;     ///< allocations since the start of the process
    std::uint64_t (*liveBytes)() = nullptr; ///< bytes allocated and not yet freed
    std::uint64_t (*peakBytes)() = nullptr; ///< the most `liveBytes` has been
    void (*resetPeak)() = nullptr;          ///< peak ← live
    void (*trace)(bool on) = nullptr;       ///< record where allocations come from while on
    void (*traceKeep)() = nullptr;          ///< what is recorded so far stays
    void (*traceRewind)() = nullptr;        ///< forget what was recorded since the last keep
};
/// Installs the counters (a bench build does this before main); the default counts nothing.
void SetAllocationCounters(AllocationCounters counters);

/// The real game played headless like `lanefire --headless`: start-up to the main screen, then a
/// whole match of `song` at `difficulty` with autoplay. One figure per bar: start-up, game logic
/// per frame (and its growth with notes in flight), whole frames, match clock against the song's
/// playback position, memory, allocations per frame, and the target drawn in the frame whose input
/// moved it. `options` gives the data and assets folders (the data folder is used as a fresh save).
std::vector<nlohmann::ordered_json> MeasureMatch(const engine::LaunchOptions& options,
                                                 const char* song = "DandelionDynamo",
                                                 const char* difficulty = "HARD");

/// Start-up to the main screen of a run as `options` says (headless or a real window), in wall
/// time: {"name":"startup_window"|"startup_headless","wall_ms":..,"frames":..,"bar_ms":1000}.
nlohmann::ordered_json MeasureStartup(const engine::LaunchOptions& options);

/// Every figure of `lanefire --bench`, one JSON line each: the engine's (engine::RunBench), the
/// software frame, the mixer and the match. Returns 0, or 1 when a figure could not be measured.
int RunGameBench(std::ostream& out, const engine::LaunchOptions& options);

} // namespace lanefire
