// Fuzz target: the remote configuration, both as the document a fetch activated and stored
// (prefs/RemoteConfig) and as the served values inside it, read into the game's settings.
#include "fuzz/QuietLog.h"

#include "engine/object/World.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/SimulatedClocks.h"
#include "game/services/cloud/RemoteConfig.h"
#include "game/services/cloud/RemoteSettings.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// The store reads the key's file as is; writing it plainly (no fsync) keeps runs fast.
const std::filesystem::path dataDir =
    std::filesystem::temp_directory_path() / ("lanefire-fuzz-remote-" + std::to_string(::getpid()));

void Store(std::string_view text) {
    std::ofstream(dataDir / "prefs" / std::string(game::RemoteConfig::PrefsKey),
                  std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
}

void ReadStored(engine::PreferenceStore& prefs, const engine::DeviceClock& clock) {
    game::RemoteConfig config(prefs, clock, "", {}, std::chrono::milliseconds(0), [](auto fn) { fn(); });
    config.SetDefaultsAsync(game::RemoteDefaults(), [] {});
    game::ReadRemoteSettings(config);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    // The settings land on the game's managers, which live in a world. It is never destroyed:
    // the object registry it needs is a static that may go first at exit.
    static engine::World* world = new engine::World;
    (void)world;
    std::filesystem::create_directories(dataDir / "prefs");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::PreferenceStore prefs(dataDir);
    static engine::SimulatedTimeline timeline(engine::SystemTime{});
    static engine::SimulatedDeviceClock clock(timeline);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Store(text);
    ReadStored(prefs, clock);
    Store(R"({"fetchTime":"2026-01-01T00:00:00Z","values":)" + std::string(text) + "}");
    ReadStored(prefs, clock);
    return 0;
}
