#pragma once

#include "engine/platform/PlatformServices.h"

#include <functional>

namespace engine {

/// Plays haptic patterns as one short rumble of a gamepad's two motors.
class RumbleHaptics final : public Haptics {
public:
    /// Starts a rumble: motor strengths 0..1 (low-frequency, high-frequency) for `ms` milliseconds.
    using Rumble = std::function<void(float lowStrength, float highStrength, int ms)>;

    /// One rumble: strengths 0..1, duration in milliseconds.
    struct Pulse {
        float low;
        float high;
        int ms;
        bool operator==(const Pulse&) const = default;
    };

    /// The rumble each kind plays.
    static Pulse PatternFor(HapticKind kind);

    explicit RumbleHaptics(Rumble rumble);
    void Play(HapticKind kind) override;

private:
    Rumble rumble;
};

} // namespace engine
