#pragma once

#include "engine/platform/Clocks.h"
#include "engine/platform/PreferenceStore.h"

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// The unbiased clock of a real device. `Now()` is an anchor time plus the monotonic time elapsed
/// since the anchor was taken (CLOCK_BOOTTIME, which also counts time suspended). The anchor is
/// stored under `UnbiasedClockAnchor` as {boot id, unbiased time, elapsed reading, device time}:
/// - same boot id on the next run: the clock continues from the stored unbiased time plus the
///   elapsed time that really passed, so moving the device clock between runs changes nothing
///   (the move is detected as device time and elapsed time disagreeing, and logged);
/// - another boot id (a reboot resets the elapsed clock) or none known: the time across the gap
///   cannot be measured, so the device clock is trusted, but never earlier than the stored time.
/// The unbiased time never goes backwards from the last stored value.
class PersistentUnbiasedClock final : public UnbiasedClock {
public:
    /// Where readings come from; the defaults read the system, tests inject their own.
    struct Sources {
        std::function<SystemTime()> wall;                  ///< the device clock
        std::function<std::chrono::nanoseconds()> elapsed; ///< monotonic, counts suspend
        std::function<std::string()> bootId;               ///< changes on reboot; empty when unknown
        /// system_clock, CLOCK_BOOTTIME and /proc/sys/kernel/random/boot_id.
        static Sources System();
    };

    /// The preference key of the stored anchor.
    static constexpr std::string_view anchorKey = "UnbiasedClockAnchor";

    /// Reads the stored anchor, starts from it and stores the new one.
    explicit PersistentUnbiasedClock(PreferenceStore store, Sources sources = Sources::System());
    /// Stores a last checkpoint.
    ~PersistentUnbiasedClock() override;
    PersistentUnbiasedClock(const PersistentUnbiasedClock&) = delete;
    PersistentUnbiasedClock& operator=(const PersistentUnbiasedClock&) = delete;

    SystemTime Now() const override;
    void Checkpoint() override;

private:
    SystemTime ReadingAt(std::chrono::nanoseconds elapsedNow) const;
    SystemTime StartTime(std::chrono::nanoseconds elapsedNow, SystemTime wallNow) const;

    PreferenceStore store;
    Sources sources;
    std::string bootId;
    SystemTime anchorTime;
    std::chrono::nanoseconds anchorElapsed{};
    mutable SystemTime latest; // the greatest reading given, so a faulty elapsed source cannot turn time back
};

} // namespace engine
