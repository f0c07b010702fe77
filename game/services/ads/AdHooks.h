#pragma once

#include <filesystem>

namespace game {

/// Wires the ad services into start-up: the configuration file `assetsDir`/config/ads.json, the
/// "AdManager" scene component (registered with the process-wide prefab registry; place it in the
/// splash scene) and the progression manager's startAppOpenAds seam (AppOpenAdManager::Initialize).
/// Call once at start, before the splash scene is built.
void InstallAdHooks(const std::filesystem::path& assetsDir);

} // namespace game
