/*
 * Turns the game's reporting calls into time-stamped records and routes each one by the state of
 * the cloud services. The static entry points look up the live manager through its singleton, and
 * without an instance the call is dropped silently. Each record passes through Submit, which hands
 * it on, queues it or drops it. OnCloudReady replays the queue through the same Deliver that
 * direct calls use, so held and direct calls reach the service alike.
 */
#include "game/services/analytics/AnalyticManager.h"

#include "game/core/EnumText.h"
#include "game/core/ZelDebug.h"
#include "game/progress/Database.h"
#include "game/progress/GameManager.h"

#include "engine/base/Log.h"
#include "engine/platform/Platform.h"

namespace game {
namespace {

// Falls back to the system clock when no platform is installed, so a call can be stamped even
// then. With one installed, the time follows the platform's device clock.
engine::SystemTime Now() {
    return engine::Platform::IsInstalled() ? engine::Platform::Get().Device().Now()
                                           : std::chrono::system_clock::now();
}

void LogSong(std::string_view event, std::string_view songName, MODE_PLAY mode, Difficult diff) {
    AnalyticManager::LogEvent(event,
                              {{"Song", songName}, {"Mode", ToString(mode)}, {"Difficult", ToString(diff)}});
}

} // namespace

void AnalyticManager::LogEvent(std::string_view eventName) {
    LogEvent(eventName, {});
}

void AnalyticManager::LogEvent(std::string_view eventName, std::vector<AnalyticParameter> parameters) {
    if (AnalyticManager* self = Singleton<AnalyticManager>::Instance()) {
        // The time is taken here and not in Deliver, so an event that waits in the queue still
        // carries the moment it was reported.
        self->Submit({false, std::string(eventName), std::move(parameters), {}, Now()});
    }
}

void AnalyticManager::LogEvent(std::string_view eventName, std::string_view paramName,
                               std::string_view paramValue) {
    LogEvent(eventName, {{paramName, paramValue}});
}

void AnalyticManager::SetCloudUserProperties(std::string_view name, std::string_view property) {
    if (AnalyticManager* self = Singleton<AnalyticManager>::Instance()) {
        self->Submit({true, std::string(name), {}, std::string(property), Now()});
    }
}

void AnalyticManager::LogPlaySong(std::string_view songName, MODE_PLAY mode, Difficult diff) {
    LogSong("PlaySong", songName, mode, diff);
}
void AnalyticManager::LogLoseSong(std::string_view songName, MODE_PLAY mode, Difficult diff) {
    LogSong("LoseSong", songName, mode, diff);
}
void AnalyticManager::LogWinSong(std::string_view songName, MODE_PLAY mode, Difficult diff) {
    LogSong("WinSong", songName, mode, diff);
}

void AnalyticManager::LogEngageLevel(int level, bool win) {
    const bool ready = CloudInited();
    ZelDebug::Log("[Analytics] level_engage level " + std::to_string(level) + (win ? " Win" : " Lose"));
    Submit({false, "level_engage", {{"Level", level}, {"Result", win ? "Win" : "Lose"}}, {}, Now()});
    // The once-only check waits for a ready cloud, so the mark is never set for an event that
    // might not go out; a later engagement makes the check again.
    if (!ready) {
        return;
    }
    GameManager* manager = Singleton<GameManager>::Instance();
    if (manager == nullptr || !manager->Data) {
        engine::Log::Warning("[Analytics] level_engage: no player record yet, engagement mark not checked");
        return;
    }
    // With the default threshold of 5, a PlayCount of 4 does not pass and 5 does. The test is >=
    // and not ==, because the count may move past the threshold while the cloud is not ready.
    if (manager->Data->PlayCount >= LevelEngageTrack && !manager->Data->TrackedLevelEngagePassed) {
        LogEngageWithXLevel();
    }
}

void AnalyticManager::LogEngageWithXLevel() {
    // Needed for direct callers, since LogEngageLevel has already checked. Without it the event
    // could be queued and later dropped while the save is marked as if it had been sent.
    if (!CloudInited()) {
        return;
    }
    // Without a player record the event still goes out, but no mark is set.
    Submit({false, "level_engage_passed", {{"EngageWithLevel", LevelEngageTrack}}, {}, Now()});
    GameManager* manager = Singleton<GameManager>::Instance();
    if (manager != nullptr && manager->Data) {
        manager->Data->TrackedLevelEngagePassed = true;
        Database::SaveData();
    }
}

void AnalyticManager::OnCloudReady(std::unique_ptr<AnalyticsService> ready) {
    ENGINE_ASSERT(ready != nullptr, "hand OnCloudReady a service (NullAnalyticsService to record nothing)");
    // Must be set before the replay, because Deliver uses the service without a null check.
    service = std::move(ready);
    unavailable = false;
    for (const Call& call : held) {
        Deliver(call);
    }
    held.clear();
}

void AnalyticManager::OnCloudUnavailable() {
    if (!held.empty()) {
        engine::Log::Warning("[Analytics] cloud services unavailable: " + std::to_string(held.size()) +
                             " held events dropped");
    }
    held.clear();
    unavailable = true;
}

void AnalyticManager::Update() {
    if (service) {
        service->Poll();
    }
}

void AnalyticManager::Submit(Call call) {
    if (service) {
        Deliver(call);
        return;
    }
    if (unavailable) {
        return;
    }
    // The oldest calls are the ones kept: call 1001 and later ones are dropped. overflowReported
    // is not reset, so each manager warns at most once.
    if (held.size() >= MaxHeldCalls) {
        if (!overflowReported) {
            engine::Log::Warning("[Analytics] cloud services not ready after " +
                                 std::to_string(MaxHeldCalls) +
                                 " events; dropping further ones until they are");
            overflowReported = true;
        }
        return;
    }
    held.push_back(std::move(call));
}

void AnalyticManager::Deliver(const Call& call) {
    if (call.isProperty) {
        service->SetUserProperty(call.name, call.value, call.when);
    } else {
        service->LogEvent(call.name, call.parameters, call.when);
    }
}

} // namespace game
