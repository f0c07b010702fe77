#include "game/services/ads/AppOpenAdManager.h"

#include "game/core/ZelDebug.h"

namespace game {

void AppOpenAdManager::Initialize() {
    if (initialized) {
        return;
    }
    initialized = true;
    // The service's completion would be where an advertisement is requested; this game requests none.
    ZelDebug::Log("App-open ad service initialised; no advertisement is requested");
}

} // namespace game
