#pragma once

namespace game {

/// The app-open ad service's remote-configured settings (AppOpenAdManager's fields), filled from
/// the remote configuration at start. The game shows no ads; the ad services read them only to
/// pass them on, and nothing else depends on them.
struct AppOpenAdSettings {
    /// Remote "AppOpenAds" (initially true).
    static inline bool ConfigOpenApp = true;
    /// Remote "AppResumeAds" (initially true).
    static inline bool ConfigResumeApp = true;
    /// Remote "WaterfallTierCount" (initially 3; its registered default is 4).
    static inline int WaterfallTierCount = 3;
    /// Remote "TestFillAOA" (initially false).
    static inline bool TestFillAOA = false;
    /// Remote "TryGetAOATime" (initially -1).
    static inline int TryGetAOATime = -1;
};

} // namespace game
