#include "engine/platform/RumbleHaptics.h"

#include "engine/base/Assert.h"

namespace engine {

RumbleHaptics::Pulse RumbleHaptics::PatternFor(HapticKind kind) {
    // The low motor reads as weight, the high one as a sharp edge; durations stay under 100 ms
    // so feedback never lingers past the next beat at fast tempos.
    switch (kind) {
    case HapticKind::Selection:
        return {0.0f, 0.25f, 15};
    case HapticKind::Success:
        return {0.3f, 0.6f, 70};
    case HapticKind::Warning:
        return {0.5f, 0.4f, 80};
    case HapticKind::Failure:
        return {0.8f, 0.3f, 95};
    case HapticKind::LightImpact:
        return {0.15f, 0.3f, 25};
    case HapticKind::MediumImpact:
        return {0.4f, 0.5f, 35};
    case HapticKind::HeavyImpact:
        return {0.8f, 0.6f, 50};
    case HapticKind::RigidImpact:
        return {0.1f, 0.9f, 20};
    case HapticKind::SoftImpact:
        return {0.5f, 0.1f, 45};
    }
    return {0.0f, 0.0f, 0};
}

RumbleHaptics::RumbleHaptics(Rumble fn) : rumble(std::move(fn)) {
    ENGINE_ASSERT(rumble, "RumbleHaptics needs a rumble function; use NullHaptics when there is no gamepad");
}

void RumbleHaptics::Play(HapticKind kind) {
    auto pulse = PatternFor(kind);
    if (pulse.ms > 0) {
        rumble(pulse.low, pulse.high, pulse.ms);
    }
}

} // namespace engine
