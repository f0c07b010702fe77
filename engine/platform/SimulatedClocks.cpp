/*
 * Keeps a hand-driven time line as a start point plus two running sums, time passed and device
 * shift, from which both simulated clocks are derived. A step is checked before it is converted,
 * so a refused one leaves the sums as they were. The unbiased time goes to the preference store as
 * whole milliseconds, and a later run reads it back to choose the start of its own timeline.
 */
#include "engine/platform/SimulatedClocks.h"

#include "engine/base/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/SystemDeviceClock.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace engine {
namespace {

// A century either way is far beyond any script's need and keeps the nanosecond count in range.
constexpr double maxStepSeconds = 100.0 * 365 * 24 * 3600;

SystemTime::duration ToDuration(double seconds) {
    // Rounds to the nearest nanosecond: 1.0 / 60 becomes 16666667 ns. The caller must bound the
    // value first, because llround has no defined result for NaN or a number too large for the
    // integer.
    auto ns = std::chrono::nanoseconds(static_cast<std::int64_t>(std::llround(seconds * 1e9)));
    return std::chrono::duration_cast<SystemTime::duration>(ns);
}

} // namespace

SimulatedTimeline::SimulatedTimeline(SystemTime startTime) : start(startTime) {}

bool SimulatedTimeline::Advance(double seconds) {
    // NaN compares false with both bounds, so it needs the isfinite test of its own.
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

SystemTime SimulatedTimeline::ResumePoint(const PreferenceStore& store, SystemTime now) {
    const std::optional<std::string> text = store.GetString(StopPointKey);
    if (!text) {
        return now;
    }
    std::int64_t ms = 0;
    const char* end = text->data() + text->size();
    const auto [ptr, ec] = std::from_chars(text->data(), end, ms);
    // Bounded so the conversion to the clock's nanosecond ticks cannot overflow (years 1678..2262).
    constexpr std::int64_t limitMs = 9'000'000'000'000;
    // from_chars stops at the first character that is no digit, so "12x" is caught by ptr != end,
    // while empty or too large numbers set ec.
    if (ec != std::errc{} || ptr != end || ms < -limitMs || ms > limitMs) {
        Log::Warning(fmt::format(
            "simulated time: ignoring the stored stop point '{}' (want unix milliseconds)", *text));
        return now;
    }
    const SystemTime stopped{std::chrono::duration_cast<SystemTime::duration>(std::chrono::milliseconds(ms))};
    return stopped > now ? stopped : now;
}

bool SimulatedTimeline::SaveStopPoint(PreferenceStore& store) const {
    // The unbiased time is stored, so a device shift does not carry over into the next run.
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(UnbiasedNow().time_since_epoch()).count();
    return store.SetString(StopPointKey, std::to_string(ms));
}

int SimulatedDeviceClock::UtcOffsetSeconds(SystemTime when) const {
    return LocalUtcOffsetSeconds(when);
}

} // namespace engine
