#pragma once

#include "engine/platform/PlatformServices.h"

namespace game {

/// Haptic feedback for game code: one preset pattern of the platform's haptics (controller
/// rumble on the desktop; no plain-vibration fallback), and only while the player has haptics on.
class ZelVibrate {
public:
    /// Plays `kind` when haptics are enabled and a platform is installed; otherwise does nothing.
    static void Haptic(engine::HapticKind kind);

    /// Whether haptics are enabled now: the player's setting as CoreRoutes::hapticsEnabled reads
    /// it at every call (on while that entry is empty).
    static bool IsEnabled();
};

} // namespace game
