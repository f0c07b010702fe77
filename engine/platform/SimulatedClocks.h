#pragma once

#include "engine/platform/Clocks.h"

#include <chrono>

namespace engine {

class PreferenceStore;

/// The time line of a headless run: starts at a given wall time (the real now in the driver) and
/// moves only when told, so a run does not depend on how fast the machine is. The device clock
/// can be shifted on its own, as a player changing the device's time would.
class SimulatedTimeline {
public:
    explicit SimulatedTimeline(SystemTime start);

    /// Frames ran or time passed: both clocks move on by `seconds` (finite, >= 0; else logged, false).
    bool Advance(double seconds);
    /// The player moved the device clock by `seconds` (either sign; finite, else logged, false).
    bool ShiftDevice(double seconds);

    SystemTime DeviceNow() const { return start + elapsed + deviceShift; }
    SystemTime UnbiasedNow() const { return start + elapsed; }

    /// Where a headless run on `store` begins: the later of `now` and where the last headless run
    /// on the same data stopped, so time that passed in one run has still passed after a restart.
    static SystemTime ResumePoint(const PreferenceStore& store, SystemTime now);
    /// Keeps where this run stopped for the next run's ResumePoint. False (logged) if it cannot.
    bool SaveStopPoint(PreferenceStore& store) const;
    /// The store key that holds the stop point (unix milliseconds of the unbiased clock).
    static constexpr const char* StopPointKey = "HeadlessClock";

private:
    SystemTime start;
    SystemTime::duration elapsed{};
    SystemTime::duration deviceShift{};
};

/// The device clock of a headless run; the UTC offset is the real local one.
class SimulatedDeviceClock final : public DeviceClock {
public:
    explicit SimulatedDeviceClock(const SimulatedTimeline& timeline) : timeline(timeline) {}
    SystemTime Now() const override { return timeline.DeviceNow(); }
    int UtcOffsetSeconds(SystemTime when) const override;

private:
    const SimulatedTimeline& timeline;
};

/// The unbiased clock of a headless run: the timeline's real elapsed time, untouched by device shifts.
class SimulatedUnbiasedClock final : public UnbiasedClock {
public:
    explicit SimulatedUnbiasedClock(const SimulatedTimeline& timeline) : timeline(timeline) {}
    SystemTime Now() const override { return timeline.UnbiasedNow(); }

private:
    const SimulatedTimeline& timeline;
};

} // namespace engine
