#pragma once

#include "game/core/Enums.h"
#include "game/core/Singleton.h"
#include "game/services/analytics/AnalyticParameter.h"
#include "game/services/analytics/AnalyticsService.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// The one place the game reports what the player does: named events with typed parameters,
/// and user properties. Calls made before the cloud services are ready are held, in order, and
/// sent when they become ready (GameServices calls OnCloudReady); if they never come up this run
/// (OnCloudUnavailable) the held calls are dropped and later ones ignored.
class AnalyticManager : public Singleton<AnalyticManager> {
public:
    static constexpr const char* TypeName = "AnalyticManager";
    /// Most calls held while the cloud services are not ready; later ones are dropped (one warning).
    static constexpr std::size_t MaxHeldCalls = 1000;

    /// Won songs after which "level_engage_passed" is sent once (remote "LevelEngageTrack", default 5).
    int LevelEngageTrack = 5;
    /// Remote "ImpdauInterTrack" (default 4); held for the ad reports, no event reads it.
    float ImpdauInterTrack = 4.0f;
    /// Remote "ImpdauRewardTrack" (default 1.5); as above.
    float ImpdauRewardTrack = 1.5f;

    /// `eventName` with no parameters.
    static void LogEvent(std::string_view eventName);
    /// `eventName` with `parameters`, in order.
    static void LogEvent(std::string_view eventName, std::vector<AnalyticParameter> parameters);
    /// `eventName` with one text parameter.
    static void LogEvent(std::string_view eventName, std::string_view paramName, std::string_view paramValue);
    /// Sets user property `name` to `property`.
    static void SetCloudUserProperties(std::string_view name, std::string_view property);
    /// "PlaySong" with "Song" = `songName`, "Mode" and "Difficult" = the member names.
    static void LogPlaySong(std::string_view songName, MODE_PLAY mode, Difficult diff);
    /// "LoseSong", parameters as LogPlaySong.
    static void LogLoseSong(std::string_view songName, MODE_PLAY mode, Difficult diff);
    /// "WinSong", parameters as LogPlaySong.
    static void LogWinSong(std::string_view songName, MODE_PLAY mode, Difficult diff);

    /// "level_engage" with "Level" (integer) and "Result" ("Win" / "Lose"); then, when the cloud is
    /// ready, PlayCount ≥ LevelEngageTrack and it was never sent for this save, "level_engage_passed".
    void LogEngageLevel(int level, bool win);
    /// "level_engage_passed" with "EngageWithLevel" = LevelEngageTrack; marks the save and saves it.
    void LogEngageWithXLevel();

    /// The cloud services are ready: held calls go to `service` first, in order, then every new call.
    void OnCloudReady(std::unique_ptr<AnalyticsService> service);
    /// The cloud services will not come up this run: held calls are dropped, later calls ignored.
    void OnCloudUnavailable();
    /// True once OnCloudReady ran (GameServices.CloudInited).
    bool CloudInited() const { return service != nullptr; }
    /// The service calls go to; null until the cloud services are ready.
    AnalyticsService* Service() const { return service.get(); }

protected:
    void Update() override;

private:
    struct Call {
        bool isProperty = false;
        std::string name;
        std::vector<AnalyticParameter> parameters;
        std::string value;
        engine::SystemTime when;
    };

    void Submit(Call call);
    void Deliver(const Call& call);

    std::unique_ptr<AnalyticsService> service;
    std::vector<Call> held;
    bool unavailable = false;
    bool overflowReported = false;
};

} // namespace game
