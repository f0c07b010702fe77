#pragma once

#include <chrono>

namespace engine {

using SystemTime = std::chrono::system_clock::time_point;

/// The device's local clock: what the player's device says it is (the player may move it).
class DeviceClock {
public:
    virtual ~DeviceClock() = default;
    /// The device's wall-clock time now.
    virtual SystemTime Now() const = 0;
    /// Offset of local time from UTC at `when`, in seconds.
    virtual int UtcOffsetSeconds(SystemTime when) const = 0;
};

/// A clock the player cannot move by changing the device clock: it advances with real elapsed
/// time (a monotonic clock) from an anchor that is persisted across runs.
class UnbiasedClock {
public:
    virtual ~UnbiasedClock() = default;
    /// The unbiased time now; never earlier than a reading this clock gave before.
    virtual SystemTime Now() const = 0;
    /// Stores the current reading so that the next run continues from it (called when the
    /// application goes to the background and at exit); does nothing for clocks that keep no record.
    virtual void Checkpoint() {}
};

} // namespace engine
