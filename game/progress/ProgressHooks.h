#pragma once

#include "game/core/Enums.h"
#include "game/core/Routes.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace game {

/// Where the progression manager reaches the parts of the game built around it: panels, analytics,
/// notifications, scene loading and ads. Each entry does nothing until the part that owns it fills
/// it in, once, before the splash scene starts (the GUI fills the two popups, analytics `logEvent`,
/// the notification manager the three notification entries, the splash object the scene load, the
/// ad services the app-open start, the application the frame rate). Tests fill entries to observe
/// the calls and reset the whole set with `ProgressHooks::Current() = {}`.
struct ProgressHooks : Routes<ProgressHooks> {
    /// Analytics event parameters: name → value text, in order.
    using EventParams = std::vector<std::pair<std::string, std::string>>;

    /// Kind of reward announced by the reward popup: the life icon or the gold icon.
    static constexpr int RewardLife = 0;
    static constexpr int RewardGold = 1;

    /// The notice popup with `text` for `seconds` (PopupWarning.Show).
    std::function<void(const std::string& text, float seconds)> showWarning = [](const std::string&, float) {
    };
    /// The reward popup: `kind` RewardLife or RewardGold, "+count", no second reward.
    std::function<void(int kind, int count)> showReward = [](int, int) {};
    /// One analytics event with its parameters.
    std::function<void(const std::string& name, const EventParams& params)> logEvent =
        [](const std::string&, const EventParams&) {};
    /// The notification manager's one-time set-up (PushNotificationManager.StartRequest); it sets
    /// RequestedPN and EnablePN itself and then calls GameManager::SetupOfflinePN.
    std::function<void()> requestNotificationPermission = [] {};
    /// Hands a local notification to the device scheduler, `seconds` from now; returns the
    /// scheduler's identifier, or a negative value when nothing was scheduled (the default).
    /// Recording the identifier in GameData::AndroidPNIndexes is the caller's job.
    std::function<int(PushNotificationType type, const std::string& text, int seconds)> scheduleNotification =
        [](PushNotificationType, const std::string&, int) { return -1; };
    /// Cancels the scheduled notification with the scheduler's identifier `id`.
    std::function<void(int id)> cancelNotification = [](int) {};
    /// Loads the gameplay scene through the splash object (SplashManager.Load).
    std::function<void()> loadGameplayScene = [] {};
    /// Starts the app-open ad service's initialisation; no advertisement is requested or shown.
    std::function<void()> startAppOpenAds = [] {};
    /// Asks the engine's loop to pace frames at `framesPerSecond`.
    std::function<void(int framesPerSecond)> requestFrameRate = [](int) {};
};

} // namespace game
