/*
 * Keeps three sets of remote values apart: registered defaults, the active values and a fetched
 * document waiting for activation. A worker downloads and parses the document into a FetchResult,
 * then dispatches Finish, which updates status and times on the frame thread before it calls back.
 * ActivateAsync moves the waiting document into the active values and writes it to the
 * preferences, from where the next run's constructor loads it.
 */
#include "game/services/cloud/RemoteConfig.h"

#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"

#include <cstdio>
#include <ctime>

namespace game {

// Carries a fetch from the worker to Finish. It starts out as a plain failure, so a path in the
// worker has to set success explicitly; -1 means the service named no waiting time.
struct RemoteConfig::FetchResult {
    FetchOutcome outcome = FetchOutcome::Failed;
    FetchFailureReason reason = FetchFailureReason::Error;
    long retryAfterSeconds = -1;
    nlohmann::json document;
    std::string error;
};

std::string FormatUtc(engine::SystemTime when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[64];
    // tm counts years from 1900 and months from 0, so June 2026 arrives as 126 and 5 and prints as
    // 2026-06.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

RemoteConfig::RemoteConfig(engine::PreferenceStore& prefs_, const engine::DeviceClock& clock_,
                           std::string url_, std::vector<std::string> headers_,
                           std::chrono::milliseconds timeout_, Dispatch dispatch_)
    : prefs(prefs_), clock(clock_), url(std::move(url_)), headers(std::move(headers_)), timeout(timeout_),
      dispatch(std::move(dispatch_)) {
    LoadActive();
}

RemoteConfig::~RemoteConfig() {
    // Raised before the join so that a running request, which polls it, can end early. Dropping
    // lifetime turns completions already queued into no-ops, and the join keeps the members alive
    // until the worker is done with them.
    abandon = true;
    lifetime.reset();
    if (worker.Joinable()) {
        worker.Join();
    }
}

void RemoteConfig::LoadActive() {
    const std::optional<std::string> stored = prefs.GetString(PrefsKey);
    if (!stored) {
        return;
    }
    const std::string where = "prefs/" + std::string(PrefsKey);
    // With exceptions turned off, bad text gives a discarded value instead of a throw.
    const nlohmann::json doc = nlohmann::json::parse(*stored, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Warning(where + ": not a JSON object; the stored remote values are ignored");
        return;
    }
    const auto values = doc.find("values");
    if (values == doc.end() || !values->is_object()) {
        engine::Log::Warning(
            where + ": \"values\" is missing or not an object; the stored remote values are ignored");
        return;
    }
    // The stored fetchTime is not read back, so lastFetchTime starts empty and the cache check in
    // FetchAsync counts only fetches of this run.
    active = *values;
}

void RemoteConfig::SetDefaultsAsync(nlohmann::json values, std::function<void()> done) {
    {
        // Locked because GameServices calls this from its worker while GetValue may be reading.
        // The new set replaces the old one whole, and the lock is released before dispatching, so
        // a completion may call GetValue.
        std::lock_guard<std::mutex> guard(defaultsMutex);
        defaults = std::move(values);
    }
    dispatch([alive = std::weak_ptr<int>(lifetime), done = std::move(done)] {
        if (alive.lock()) {
            done();
        }
    });
}

void RemoteConfig::FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(FetchOutcome)> done) {
    // Taken here on the frame thread, so the worker never touches lifetime itself while the
    // destructor resets it.
    const std::weak_ptr<int> alive = lifetime;
    // With an expiration of 3600 s and a success 600 s ago, Completed is reported without a
    // request; a zero expiration skips this branch.
    if (cacheExpiration.count() > 0 && lastStatus == LastFetchStatus::Success &&
        clock.Now() - lastFetchTime < cacheExpiration) {
        dispatch([alive, done = std::move(done)] {
            if (alive.lock()) {
                done(FetchOutcome::Completed);
            }
        });
        return;
    }
    // A second fetch blocks the caller until the first worker has ended.
    if (worker.Joinable()) {
        worker.Join();
    }
    lastStatus = LastFetchStatus::Pending;
    worker = engine::Task([this, alive, done = std::move(done)](engine::StopToken) {
        FetchResult result;
        if (url.empty()) {
            result.error = "no remote configuration address is set";
        } else {
            engine::net::HttpRequest request;
            request.url = url;
            request.headers = headers;
            request.timeout = timeout;
            request.cancelled = [this] { return abandon.load(); };
            const engine::net::HttpResponse response = engine::net::PerformHttp(request);
            // Tested before Ok() so that throttling keeps its own reason and waiting time instead
            // of ending as a general error.
            if (response.status == 429) {
                result.reason = FetchFailureReason::Throttled;
                result.retryAfterSeconds = response.retryAfterSeconds;
                result.error = "the service asks to wait (status 429)";
            } else if (!response.Ok()) {
                result.error =
                    response.error.empty() ? "status " + std::to_string(response.status) : response.error;
            } else {
                nlohmann::json doc = nlohmann::json::parse(response.body, nullptr, false);
                if (doc.is_discarded() || !doc.is_object()) {
                    result.error = "the remote configuration document is not a JSON object";
                } else {
                    result.outcome = FetchOutcome::Completed;
                    result.reason = FetchFailureReason::None;
                    result.document = std::move(doc);
                }
            }
        }
        // Covers destruction that began during the request; the alive check below covers
        // destruction after the completion was queued.
        if (abandon) {
            return;
        }
        dispatch([this, alive, result = std::move(result), done] {
            if (alive.lock()) {
                Finish(result, done);
            }
        });
    });
}

// Runs on the frame thread. The fields are set before done is called because callers read the
// status, reason and times from inside it. A failure leaves the active values and any waiting
// document as they were.
void RemoteConfig::Finish(const FetchResult& result, const std::function<void(FetchOutcome)>& done) {
    if (result.outcome == FetchOutcome::Completed) {
        fetched = result.document;
        lastStatus = LastFetchStatus::Success;
        failureReason = FetchFailureReason::None;
        lastFetchTime = clock.Now();
    } else {
        lastStatus = LastFetchStatus::Failure;
        failureReason = result.reason;
        if (result.reason == FetchFailureReason::Throttled) {
            // A reply asking for 120 waits 120 s; -1 or 0 falls back to 60 s.
            const long wait =
                result.retryAfterSeconds > 0 ? result.retryAfterSeconds : DefaultThrottleSeconds;
            throttledEnd = clock.Now() + std::chrono::seconds(wait);
        }
        engine::Log::Warning("[RemoteConfig] fetch failed: " + result.error);
    }
    done(result.outcome);
}

void RemoteConfig::ActivateAsync(std::function<void(bool)> done) {
    bool activated = false;
    if (fetched) {
        // Replaces the whole set, so a key absent from the new document falls back to its default.
        // Calling again without a new fetch changes nothing and reports false.
        active = std::move(*fetched);
        fetched.reset();
        activated = true;
        const nlohmann::json stored = {{"fetchTime", FormatUtc(lastFetchTime)}, {"values", active}};
        if (!prefs.SetString(PrefsKey, stored.dump())) {
            engine::Log::Warning(
                "[RemoteConfig] the activated values could not be stored; the next run uses the "
                "earlier ones");
        }
    }
    dispatch([alive = std::weak_ptr<int>(lifetime), activated, done = std::move(done)] {
        if (alive.lock()) {
            done(activated);
        }
    });
}

RemoteValue RemoteConfig::GetValue(std::string_view key) const {
    const std::string name(key);
    // Read without a lock because active changes only on the frame thread. A key whose active
    // value is null is returned as Remote and does not fall back to the default.
    if (const auto it = active.find(name); it != active.end()) {
        return {*it, RemoteValueSource::Remote};
    }
    std::lock_guard<std::mutex> guard(defaultsMutex);
    if (const auto it = defaults.find(name); it != defaults.end()) {
        return {*it, RemoteValueSource::Default};
    }
    return {};
}

} // namespace game
