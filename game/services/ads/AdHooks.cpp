/*
 * Connects the ads code to the game by storing the settings file's path and installing a hook that
 * initialises app-open ads when called.
 */
#include "game/services/ads/AdHooks.h"

#include "game/progress/ProgressHooks.h"
#include "game/services/ads/AdManager.h"
#include "game/services/ads/AppOpenAdManager.h"

namespace game {

void InstallAdHooks(const std::filesystem::path& assetsDir) {
    AdManager::Settings().configFile = assetsDir / "config" / "ads.json";
    ProgressHooks::Current().startAppOpenAds = [] { AppOpenAdManager::Initialize(); };
}

} // namespace game
