#pragma once

#include "engine/platform/PlatformServices.h"

#include <functional>

namespace game {

/// Haptic feedback for game code: one preset pattern of the platform's haptics (controller
/// rumble on the desktop; no plain-vibration fallback), and only while the player has haptics on.
class ZelVibrate {
public:
    /// Plays `kind` when haptics are enabled and a platform is installed; otherwise does nothing.
    static void Haptic(engine::HapticKind kind);

    /// Where the player's haptics setting is read, at every call (default: always on). The
    /// progression layer points it at the save record's Haptic flag; an empty source means on.
    static void SetEnabledSource(std::function<bool()> source);
    /// Whether haptics are enabled now, as the source says.
    static bool IsEnabled();
};

} // namespace game
