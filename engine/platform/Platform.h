#pragma once

#include "engine/platform/Clocks.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/PreferenceStore.h"

#include <filesystem>
#include <memory>

namespace engine {

class SimulatedTimeline;

/// The platform services the game reaches: preferences, clocks, network state, web pages, haptics
/// and the pause hook. One bundle is installed at a time (a service locator); tests swap services.
class Platform {
public:
    /// The installed bundle; asserts if none is installed.
    static Platform& Get();
    static bool IsInstalled();
    /// Replaces the installed bundle (the old one is destroyed); null uninstalls.
    static void Install(std::unique_ptr<Platform> platform);

    /// A real machine: preferences under `dataDir`, system clocks with a persisted unbiased clock,
    /// system reachability, xdg-open, no haptics until the backend sets a gamepad's.
    static std::unique_ptr<Platform> CreateDesktop(std::filesystem::path dataDir);
    /// A headless run: preferences under `dataDir`, clocks on `timeline` (which must outlive the
    /// bundle), system reachability (forceable), an address opener that only logs, no haptics.
    static std::unique_ptr<Platform> CreateHeadless(std::filesystem::path dataDir,
                                                    SimulatedTimeline& timeline);

    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    PreferenceStore& Prefs() { return *prefs; }
    DeviceClock& Device() { return *device; }
    UnbiasedClock& Unbiased() { return *unbiased; }
    Reachability& Network() { return *network; }
    UrlOpener& Url() { return *url; }
    Haptics& Haptic() { return *haptics; }
    PauseHook& Pause() { return *pause; }
    FilePicker& Picker() { return *picker; }

    /// Swap one service (the backend's gamepad haptics, tests). Each asserts on null.
    void SetPrefs(std::unique_ptr<PreferenceStore> service);
    void SetDevice(std::unique_ptr<DeviceClock> service);
    void SetUnbiased(std::unique_ptr<UnbiasedClock> service);
    void SetNetwork(std::unique_ptr<Reachability> service);
    void SetUrl(std::unique_ptr<UrlOpener> service);
    void SetHaptics(std::unique_ptr<Haptics> service);
    void SetPause(std::unique_ptr<PauseHook> service);
    void SetPicker(std::unique_ptr<FilePicker> service);

private:
    Platform() = default;
    void CheckpointOnPause();

    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<DeviceClock> device;
    std::unique_ptr<UnbiasedClock> unbiased;
    std::unique_ptr<Reachability> network;
    std::unique_ptr<UrlOpener> url;
    std::unique_ptr<Haptics> haptics;
    std::unique_ptr<PauseHook> pause;
    std::unique_ptr<FilePicker> picker;
};

/// Where the player's data lives: $XDG_DATA_HOME/lanefire, else ~/.local/share/lanefire.
std::filesystem::path DefaultDataDir();

} // namespace engine
