/*
 * Passes a haptic request to the platform when one is installed and the routed player setting,
 * read afresh per call, allows it.
 */
#include "game/core/ZelVibrate.h"

#include "game/core/CoreRoutes.h"

#include "engine/platform/Platform.h"

namespace game {

bool ZelVibrate::IsEnabled() {
    const auto& source = CoreRoutes::Current().hapticsEnabled;
    return !source || source();
}

void ZelVibrate::Haptic(engine::HapticKind kind) {
    // The platform is tested first, so without one the setting is not even read.
    if (!engine::Platform::IsInstalled() || !IsEnabled()) {
        return;
    }
    engine::Platform::Get().Haptic().Play(kind);
}

} // namespace game
