#pragma once

#include <filesystem>

namespace game {

/// Wires the ad services into start-up: the configuration file `assetsDir`/config/ads.json and the
/// progression manager's startAppOpenAds seam (AppOpenAdManager::Initialize). Call once at start,
/// before the splash scene is built. (The "AdManager" scene component is registered with the
/// others, by RegisterAdComponents.)
void InstallAdHooks(const std::filesystem::path& assetsDir);

} // namespace game
