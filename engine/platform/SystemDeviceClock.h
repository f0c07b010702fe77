#pragma once

#include "engine/platform/Clocks.h"

namespace engine {

/// Offset of local time from UTC at `when`, in seconds, by the system's time zone rules (TZ).
int LocalUtcOffsetSeconds(SystemTime when);

/// The device clock of the machine the game runs on: the system wall clock and local time zone.
class SystemDeviceClock final : public DeviceClock {
public:
    SystemTime Now() const override { return std::chrono::system_clock::now(); }
    int UtcOffsetSeconds(SystemTime when) const override { return LocalUtcOffsetSeconds(when); }
};

} // namespace engine
