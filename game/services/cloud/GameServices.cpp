/*
 * Starts the cloud side of the game without holding up its frames, and stops it again on
 * destruction. Awake builds the remote configuration and Start puts the dependency check on a
 * worker thread. That worker posts follow-up work to a queue which Update empties, so cloudInited
 * and the analytics hand-over are touched on the frame thread. Once the defaults are registered, a
 * routine fetches the remote values, copies the active ones into the settings and only then
 * activates the new ones.
 */
#include "game/services/cloud/GameServices.h"

#include "game/progress/ProgressHooks.h"
#include "game/services/analytics/AnalyticManager.h"
#include "game/services/analytics/LocalAnalyticsService.h"
#include "game/services/cloud/RemoteSettings.h"
#include "game/services/cloud/ServicesSettings.h"

#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/object/World.h"
#include "engine/platform/Platform.h"

#include <chrono>

namespace game {
namespace {

// Anything below a millisecond is cut off: 2.5 gives 2500 ms, 0.0015 gives 1 ms.
std::chrono::milliseconds Millis(double seconds) {
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

// What the cloud platform needs on this machine: the transfer library and a writable analytics
// folder. Empty when both are there, else the status that names what is missing.
std::string CheckDependencies(const std::filesystem::path& analyticsDir) {
    if (std::string why; !engine::net::InitializeHttp(&why)) {
        return "UnavailableOther (" + why + ")";
    }
    // The error_code overloads report failure without throwing on the worker thread.
    // create_directories also returns false for a folder that already exists, so the code is
    // tested and not the result.
    std::error_code error;
    std::filesystem::create_directories(analyticsDir, error);
    if (error || !std::filesystem::is_directory(analyticsDir, error)) {
        return "UnavailablePermission (" + analyticsDir.string() + ": " + error.message() + ")";
    }
    return {};
}

std::unique_ptr<AnalyticsService> MakeAnalytics(const std::filesystem::path& analyticsDir) {
    const ServicesSettings::Analytics& settings = ServicesSettings::Current().analytics;
    engine::net::SpoolOptions options;
    options.file = analyticsDir / LocalAnalyticsService::FileName;
    options.collectorUrl = settings.collectorUrl;
    options.headers = ServicesSettings::AuthHeaders(settings.collectorKey);
    options.batchRecords = static_cast<std::size_t>(settings.batchEvents);
    options.retryInitial = Millis(settings.retryInitialSeconds);
    options.retryMax = Millis(settings.retryMaxSeconds);
    options.requestTimeout = Millis(settings.requestTimeoutSeconds);
    return std::make_unique<LocalAnalyticsService>(std::move(options));
}

} // namespace

// OnDestroy may already have run Shutdown; a second pass finds no listener, task or remote left to
// undo.
GameServices::~GameServices() {
    Shutdown();
}

void GameServices::Awake() {
    Singleton<GameServices>::Awake();
    engine::Platform& platform = engine::Platform::Get();
    dataDir = platform.Prefs().Directory().parent_path();
    const ServicesSettings::RemoteConfig& settings = ServicesSettings::Current().remoteConfig;
    // Must exist before Start, whose worker uses it. Its completions go through mainThread and so
    // run in Update.
    remote = std::make_unique<RemoteConfig>(
        platform.Prefs(), platform.Device(), settings.url, ServicesSettings::AuthHeaders(settings.key),
        Millis(settings.timeoutSeconds),
        [this](std::function<void()> work) { mainThread.Post(std::move(work)); });
    pauseListener = platform.Pause().Add([this](bool paused) { OnPause(paused); });
    OnPause(false);
}

void GameServices::Start() {
    // Push messaging and attribution have no service on this platform: no token is asked for and
    // no developer key is needed.
    InitCloud();
    ProgressHooks::Current().requestFrameRate(FrameRate);
}

void GameServices::Update() {
    mainThread.RunAll();
}

void GameServices::OnDestroy() {
    Shutdown();
}

void GameServices::InitCloud() {
    cloudReady = false;
    if (dependencyCheck.Joinable()) {
        return;
    }
    // The stop token is ignored, so Shutdown waits until the check has run to its end.
    dependencyCheck = engine::Task([this, analyticsDir = dataDir / "analytics"](engine::StopToken) {
        const std::string status = CheckDependencies(analyticsDir);
        if (!status.empty()) {
            cloudReady = false;
            mainThread.Post([status] {
                engine::Log::Error("Could not resolve all cloud dependencies: " + status);
                if (AnalyticManager* analytics = Singleton<AnalyticManager>::Instance()) {
                    analytics->OnCloudUnavailable();
                }
            });
            return;
        }
        SetupCloud();
        // Set after the defaults' completion is queued, so the frame thread can briefly see
        // CloudInited true while CloudReady is still false.
        cloudReady = true;
    });
}

void GameServices::SetupCloud() {
    // Runs on the dependency check's thread: only starts asynchronous work.
    remote->SetDefaultsAsync(RemoteDefaults(), [this] {
        // If the routine runs before the flag below is set, its loop just waits a frame.
        StartRoutine(WaitForCloud());
        cloudInited = true;
        if (AnalyticManager* analytics = Singleton<AnalyticManager>::Instance()) {
            analytics->OnCloudReady(MakeAnalytics(dataDir / "analytics"));
        }
    });
    // Queued behind the completion above, so this is logged after the analytics hand-over.
    mainThread.Post([] { engine::Log::Info("[GameServices] cloud platform initialised"); });
}

engine::Routine GameServices::WaitForCloud() {
    for (;;) {
        if (cloudInited) {
            Fetch();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void GameServices::Fetch() {
    if (!remote->HasAddress()) {
        // Not a failure of the service: there is none to ask. One line, and no fetch.
        engine::Log::Info(std::string(NoAddressLine));
        return;
    }
    // Zero turns off the cache check. Capturing this is enough, because Shutdown destroys remote
    // and that silences its pending completions.
    remote->FetchAsync(std::chrono::seconds(0), [this](FetchOutcome outcome) { OnFetched(outcome); });
}

void GameServices::OnFetched(FetchOutcome outcome) {
    switch (outcome) {
    case FetchOutcome::Cancelled:
        engine::Log::Info("Fetch canceled.");
        break;
    case FetchOutcome::Failed:
        engine::Log::Info("Fetch encountered an error.");
        break;
    case FetchOutcome::Completed:
        engine::Log::Info("Fetch completed successfully!");
        // Must come before the activation below. With 5 active for LevelEngageTrack and 8 just
        // fetched, this run stores 5; the next run stores 8 once its own fetch completes.
        ReadRemoteSettings(*remote);
        break;
    }
    // RemoteConfig updates its status before it reports the outcome, so both switches describe the
    // same fetch.
    switch (remote->LastStatus()) {
    case LastFetchStatus::Success:
        // The values become active within this call. The callback only logs, and waits for the
        // next Update because RunAll is already working through its batch.
        remote->ActivateAsync([this](bool) {
            engine::Log::Info("Remote data loaded and ready (last fetch time " +
                              FormatUtc(remote->LastFetchTime()) + ").");
        });
        break;
    case LastFetchStatus::Failure:
        if (remote->LastFailureReason() == FetchFailureReason::Throttled) {
            engine::Log::Info("Fetch throttled until " + FormatUtc(remote->ThrottledEndTime()));
        } else {
            engine::Log::Info("Fetch failed for unknown reason");
        }
        break;
    case LastFetchStatus::Pending:
        engine::Log::Info("Latest Fetch call still pending.");
        break;
    case LastFetchStatus::NoFetchYet:
        break;
    }
}

void GameServices::OnPause(bool pause) {
    GetWorld().GetTime().SetTimeScale(pause ? 0.0f : 1.0f);
}

// The order matters. The check is joined first because it uses remote and mainThread; destroying
// remote then joins a running fetch, which may still post; clearing last drops what either left
// queued, so no work runs on a destroyed object.
void GameServices::Shutdown() {
    if (pauseListener != 0 && engine::Platform::IsInstalled()) {
        engine::Platform::Get().Pause().Remove(pauseListener);
    }
    pauseListener = 0;
    if (dependencyCheck.Joinable()) {
        dependencyCheck.Join();
    }
    remote.reset();
    mainThread.Clear();
}

} // namespace game
