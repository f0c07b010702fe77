/*
 * Keeps the one installed bundle of platform services and builds it in a desktop and a headless
 * variety. Both factories fill every slot and then hook the unbiased clock to the pause hook, so
 * going to the background stores a checkpoint. Start-up code installs a bundle before anything
 * calls Get, and the setters later swap single services in place. DefaultDataDir is separate and
 * works out the folder that can be handed to a factory.
 */
#include "engine/platform/Platform.h"

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/platform/BrowserServices.h"
#include "engine/platform/DesktopUrlOpener.h"
#include "engine/platform/NullHaptics.h"
#include "engine/platform/PersistentUnbiasedClock.h"
#include "engine/platform/SimulatedClocks.h"
#include "engine/platform/SystemDeviceClock.h"
#include "engine/platform/SystemReachability.h"

#include <fmt/format.h>

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace engine {
namespace {

// The slot is a local static, so it exists from the first call on, even one made during static
// initialisation. Returning a reference lets Install replace its content.
std::unique_ptr<Platform>& Installed() {
    static std::unique_ptr<Platform> platform;
    return platform;
}

// The accessors dereference their slots without a test, so null is refused before the move. The
// move destroys the old service, so a reference obtained earlier from an accessor must not be used
// after a swap.
template <typename T> void Replace(std::unique_ptr<T>& slot, std::unique_ptr<T> service, const char* name) {
    ENGINE_ASSERT(service != nullptr,
                  fmt::format("Platform::Set{} was given null; pass a null-object service "
                              "(e.g. NullHaptics) instead of nothing",
                              name));
    slot = std::move(service);
}

} // namespace

Platform& Platform::Get() {
    ENGINE_ASSERT(Installed() != nullptr,
                  "no platform installed; call Platform::Install(Platform::CreateDesktop(...)) "
                  "or CreateHeadless(...) at start-up, or in the test's SetUp");
    return *Installed();
}

bool Platform::IsInstalled() {
    return Installed() != nullptr;
}

// While the old bundle is being destroyed the slot is already empty, so IsInstalled is false and
// Get asserts in any destructor that runs then.
void Platform::Install(std::unique_ptr<Platform> platform) {
    // The old bundle is gone before the new one is reachable, so no caller sees a half-replaced state.
    Installed().reset();
    Installed() = std::move(platform);
}

Platform::~Platform() = default;

void Platform::CheckpointOnPause() {
    // The hook is owned by this bundle, so `this` outlives the listener.
    pause->Add([this](bool paused) {
        if (paused) {
            unbiased->Checkpoint();
        }
    });
}

std::unique_ptr<Platform> Platform::CreateDesktop(std::filesystem::path dataDir) {
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<Platform> platform(new Platform);
    platform->prefs = std::make_unique<PreferenceStore>(dataDir);
    platform->device = std::make_unique<SystemDeviceClock>();
    // The clock gets a store of its own on the same folder. It therefore keeps working when
    // SetPrefs swaps the bundle's store, and a failed checkpoint does not show in the WriteProblem
    // of Prefs().
    platform->unbiased = std::make_unique<PersistentUnbiasedClock>(PreferenceStore(dataDir));
#ifdef __EMSCRIPTEN__
    platform->network = std::make_unique<BrowserReachability>();
    platform->url = std::make_unique<BrowserUrlOpener>();
    platform->picker = std::make_unique<BrowserFilePicker>();
#else
    platform->network = std::make_unique<SystemReachability>();
    platform->url = std::make_unique<DesktopUrlOpener>();
    platform->picker = std::make_unique<FilePicker>();
#endif
    platform->haptics = std::make_unique<NullHaptics>();
    platform->pause = std::make_unique<PauseHook>();
    // This has to follow the creation of the pause hook, which it dereferences at once.
    platform->CheckpointOnPause();
    return platform;
}

std::unique_ptr<Platform> Platform::CreateHeadless(std::filesystem::path dataDir,
                                                   SimulatedTimeline& timeline) {
    std::unique_ptr<Platform> platform(new Platform);
    platform->prefs = std::make_unique<PreferenceStore>(dataDir);
    platform->device = std::make_unique<SimulatedDeviceClock>(timeline);
    platform->unbiased = std::make_unique<SimulatedUnbiasedClock>(timeline);
    platform->network = std::make_unique<SystemReachability>();
    platform->url = std::make_unique<DesktopUrlOpener>([](const std::vector<std::string>& argv) {
        Log::Info(fmt::format("open url (headless, not launched): {}", argv.back()));
        return true;
    });
    platform->picker = std::make_unique<FilePicker>();
    platform->haptics = std::make_unique<NullHaptics>();
    platform->pause = std::make_unique<PauseHook>();
    platform->CheckpointOnPause();
    return platform;
}

void Platform::SetPrefs(std::unique_ptr<PreferenceStore> service) {
    Replace(prefs, std::move(service), "Prefs");
}
void Platform::SetDevice(std::unique_ptr<DeviceClock> service) {
    Replace(device, std::move(service), "Device");
}
void Platform::SetUnbiased(std::unique_ptr<UnbiasedClock> service) {
    Replace(unbiased, std::move(service), "Unbiased");
}
void Platform::SetNetwork(std::unique_ptr<Reachability> service) {
    Replace(network, std::move(service), "Network");
}
void Platform::SetUrl(std::unique_ptr<UrlOpener> service) {
    Replace(url, std::move(service), "Url");
}
void Platform::SetHaptics(std::unique_ptr<Haptics> service) {
    Replace(haptics, std::move(service), "Haptics");
}
void Platform::SetPicker(std::unique_ptr<FilePicker> service) {
    Replace(picker, std::move(service), "Picker");
}
// A new hook starts with no listeners, so the checkpoint one is added again here. Listeners that
// others had on the old hook are gone with it.
void Platform::SetPause(std::unique_ptr<PauseHook> service) {
    Replace(pause, std::move(service), "Pause");
    CheckpointOnPause();
}

// Takes the first source that gives a usable folder. With XDG_DATA_HOME=/data the result is
// /data/lanefire; with the relative value "data" it is skipped and HOME=/home/u gives
// /home/u/.local/share/lanefire.
std::filesystem::path DefaultDataDir() {
#ifdef __EMSCRIPTEN__
    return BrowserDataDir();
#endif
    // XDG says relative values are invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "lanefire";
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        // The record belongs to the C library and may be overwritten by a later lookup, so its
        // folder is copied into a path right below.
        if (const passwd* user = ::getpwuid(::getuid()); user != nullptr) {
            home = user->pw_dir;
        }
    }
    if (home != nullptr && home[0] != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "lanefire";
    }
    Log::Warning("no home folder known (HOME unset); keeping player data in ./lanefire-data");
    return std::filesystem::current_path() / "lanefire-data";
}

} // namespace engine
