#include "engine/platform/SimulatedClocks.h"

#include "engine/base/Log.h"
#include "engine/platform/SystemDeviceClock.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

namespace engine {
namespace {

// A century either way is far beyond any script's need and keeps the nanosecond count in range.
constexpr double maxStepSeconds = 100.0 * 365 * 24 * 3600;

SystemTime::duration ToDuration(double seconds) {
    auto ns = std::chrono::nanoseconds(static_cast<std::int64_t>(std::llround(seconds * 1e9)));
    return std::chrono::duration_cast<SystemTime::duration>(ns);
}

} // namespace

SimulatedTimeline::SimulatedTimeline(SystemTime startTime) : start(startTime) {}

bool SimulatedTimeline::Advance(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0 || seconds > maxStepSeconds) {
        Log::Error(
            fmt::format("simulated time: cannot advance by {} s (want 0 to {} s)", seconds, maxStepSeconds));
        return false;
    }
    elapsed += ToDuration(seconds);
    return true;
}

bool SimulatedTimeline::ShiftDevice(double seconds) {
    if (!std::isfinite(seconds) || std::abs(seconds) > maxStepSeconds) {
        Log::Error(fmt::format(
            "simulated time: cannot shift the device clock by {} s (want at most {} s either way)", seconds,
            maxStepSeconds));
        return false;
    }
    deviceShift += ToDuration(seconds);
    return true;
}

int SimulatedDeviceClock::UtcOffsetSeconds(SystemTime when) const {
    return LocalUtcOffsetSeconds(when);
}

} // namespace engine
