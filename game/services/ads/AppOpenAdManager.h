#pragma once

namespace game {

/// The app-open advertisement's settings, written by the remote configuration. No app-open
/// advertisement is ever requested or shown: not at start, not on return from the background.
class AppOpenAdManager {
public:
    static inline bool ConfigOpenApp = true;
    static inline bool ConfigResumeApp = true;
    static inline int WaterfallTierCount = 3;
    static inline bool TestFillAOA = false;
    /// Not written by the remote configuration.
    static inline bool ResumeFromeAds = false;
    /// Seconds; -1 when unset.
    static inline int TryGetAOATime = -1;

    /// Starts the app-open service's initialisation at start-up; it requests nothing when done.
    static void Initialize();
    /// Whether Initialize has run in this process.
    static bool IsInitialized() { return initialized; }

private:
    static inline bool initialized = false;
};

} // namespace game
