#pragma once

#include "game/core/Singleton.h"
#include "game/services/cloud/MainThreadQueue.h"
#include "game/services/cloud/RemoteConfig.h"

#include "engine/base/Task.h"
#include "engine/time/Routine.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace game {

/// Brings up the cloud services at start: checks their dependencies on a worker thread, registers
/// the remote configuration defaults, hands AnalyticManager its service (from then on events are
/// sent), fetches the remote configuration once (always from the service) and copies its values
/// into their settings, reading them before the fetched ones are activated, so a value published
/// on the service applies from the next start. Addresses and keys come from ServicesSettings.
/// Also sets the time scale when the app goes to the background (0) and comes back (1).
class GameServices : public Singleton<GameServices> {
public:
    static constexpr const char* TypeName = "GameServices";
    /// Frame rate asked of the engine at start.
    static constexpr int FrameRate = 60;
    /// The one line a start logs when no remote configuration address is set (nothing is fetched).
    static constexpr std::string_view NoAddressLine =
        "[RemoteConfig] no remote configuration address is set: nothing is fetched, the settings keep "
        "their values";

    ~GameServices() override;

    /// True once the remote configuration defaults are registered (analytics sends from then on).
    bool CloudInited() const { return cloudInited; }
    /// True once the dependency check succeeded and set-up ran (written by the worker thread).
    bool CloudReady() const { return cloudReady; }
    /// The last push-messaging registration token; empty (this platform has no push messaging).
    std::string CloudMessageToken;
    /// The remote configuration service; null before start-up.
    RemoteConfig* Remote() const { return remote.get(); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void InitCloud();
    void SetupCloud();
    engine::Routine WaitForCloud();
    void Fetch();
    void OnFetched(FetchOutcome outcome);
    void OnPause(bool pause);
    void Shutdown();

    MainThreadQueue mainThread;
    std::unique_ptr<RemoteConfig> remote;
    std::filesystem::path dataDir;
    std::atomic<bool> cloudReady{false};
    bool cloudInited = false;
    int pauseListener = 0;
    engine::Task dependencyCheck;
};

} // namespace game
