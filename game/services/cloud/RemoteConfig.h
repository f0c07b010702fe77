#pragma once

#include "engine/base/Task.h"
#include "engine/platform/Clocks.h"
#include "engine/platform/PreferenceStore.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace game {

/// Where a value read from the remote configuration came from.
enum class RemoteValueSource { Static, Default, Remote };

/// A value as read: the JSON value (null when the key is unknown) and its source.
struct RemoteValue {
    nlohmann::json value;
    RemoteValueSource source = RemoteValueSource::Static;
};

/// How the last fetch ended.
enum class LastFetchStatus { NoFetchYet, Success, Failure, Pending };
/// Why the last fetch failed.
enum class FetchFailureReason { None, Error, Throttled };
/// What a fetch's completion reports.
enum class FetchOutcome { Completed, Failed, Cancelled };

/// The remote configuration service: registered defaults, one JSON object fetched from an address
/// (http://, https:// or file://; flat, key → value), and the activated values, kept in the
/// preference store under "RemoteConfig" between runs. Reads see the activated values, else the
/// defaults; fetched values are seen only after ActivateAsync. The fetch runs on a worker thread;
/// every completion is handed to `dispatch`, which runs it on the frame thread. All other calls
/// are made on the frame thread, except SetDefaultsAsync, which any thread may call.
class RemoteConfig {
public:
    /// Preference key of the activated values.
    static constexpr std::string_view PrefsKey = "RemoteConfig";
    /// Throttling lasts this long when the service does not say (seconds).
    static constexpr long DefaultThrottleSeconds = 60;

    using Dispatch = std::function<void(std::function<void()>)>;

    /// Reads the values an earlier run activated (a bad stored document is logged and ignored).
    RemoteConfig(engine::PreferenceStore& prefs, const engine::DeviceClock& clock, std::string url,
                 std::vector<std::string> headers, std::chrono::milliseconds timeout, Dispatch dispatch);
    /// Abandons a fetch in flight; its completion is not called.
    ~RemoteConfig();
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    /// Registers `defaults` (a JSON object, key → value); `done` is dispatched afterwards.
    void SetDefaultsAsync(nlohmann::json defaults, std::function<void()> done);
    /// Fetches the document unless a successful fetch of this run is younger than `cacheExpiration`
    /// (zero: always fetch). `done` is dispatched with the outcome.
    void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(FetchOutcome)> done);
    /// Makes the last fetched values the active ones and stores them; `done(true)` is dispatched
    /// when something new was activated.
    void ActivateAsync(std::function<void(bool activated)> done);

    /// The active value of `key`, else its default, else null (Static).
    RemoteValue GetValue(std::string_view key) const;

    /// False when no address is set: a fetch could only fail, so callers need not start one.
    bool HasAddress() const { return !url.empty(); }
    LastFetchStatus LastStatus() const { return lastStatus; }
    FetchFailureReason LastFailureReason() const { return failureReason; }
    /// Until when the service refuses fetches (valid after a throttled failure).
    engine::SystemTime ThrottledEndTime() const { return throttledEnd; }
    /// When the last successful fetch finished.
    engine::SystemTime LastFetchTime() const { return lastFetchTime; }

private:
    struct FetchResult;
    void LoadActive();
    void Finish(const FetchResult& result, const std::function<void(FetchOutcome)>& done);

    engine::PreferenceStore& prefs;
    const engine::DeviceClock& clock;
    const std::string url;
    const std::vector<std::string> headers;
    const std::chrono::milliseconds timeout;
    const Dispatch dispatch;

    mutable std::mutex defaultsMutex;
    nlohmann::json defaults = nlohmann::json::object();

    nlohmann::json active = nlohmann::json::object();
    std::optional<nlohmann::json> fetched;
    LastFetchStatus lastStatus = LastFetchStatus::NoFetchYet;
    FetchFailureReason failureReason = FetchFailureReason::None;
    engine::SystemTime throttledEnd{};
    engine::SystemTime lastFetchTime{};

    // Completions dispatched to the frame thread check it, so none runs after destruction.
    std::shared_ptr<int> lifetime = std::make_shared<int>(0);
    std::atomic<bool> abandon{false};
    engine::Task worker;
};

/// `when` as ISO 8601 UTC text ("2026-06-15T12:00:00Z").
std::string FormatUtc(engine::SystemTime when);

} // namespace game
