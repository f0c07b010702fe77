#pragma once

#include "engine/platform/PlatformServices.h"

namespace engine {

/// Haptics for machines with nothing to shake (headless runs, no gamepad): plays nothing.
class NullHaptics final : public Haptics {
public:
    void Play(HapticKind) override {}
};

} // namespace engine
