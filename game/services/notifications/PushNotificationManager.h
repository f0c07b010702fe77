#pragma once

#include "game/core/Enums.h"
#include "game/core/Singleton.h"

#include "engine/platform_notify/LocalNotification.h"

#include <string>

namespace engine {
class NotificationScheduler;
}

namespace game {

/// The player's reminders: registers the notification channel once (on the first start), and
/// schedules and cancels local notifications by type, keeping the scheduler's identifier of the
/// pending one of each type in GameData::AndroidPNIndexes so that a new one replaces the old.
/// The scheduler is the installed engine::NotificationScheduler (a desktop one over the
/// platform's preference store is installed on first need); each frame this manager lets it show
/// the reminders that have come due.
class PushNotificationManager : public Singleton<PushNotificationManager> {
public:
    static constexpr const char* TypeName = "PushNotificationManager";

    /// The channel every reminder goes to.
    static constexpr const char* ChannelId = "GameNotification";
    static constexpr const char* SmallIcon = "icon_0";
    static constexpr const char* LargeIcon = "icon_1";

    /// The daily come-back reminder, 24 hours after each start.
    static constexpr const char* ComebackText = "Your daily reward is ready! Comeback and feel the beat now!";
    static constexpr int ComebackSeconds = 86400;
    /// The lucky wheel's reminder, 2 hours after each spin.
    static constexpr const char* LuckyWheelText = "Lucky wheel is ready now! It's your turn!";
    static constexpr int LuckyWheelSeconds = 7200;

    /// The channel as registered: "GameNotification", "Tessaly Channel", high importance, quiet.
    static engine::NotificationChannel Channel();
    /// The game's display title (build setting LANEFIRE_DISPLAY_TITLE), the title of every reminder.
    static std::string DisplayTitle();
    /// The installed scheduler; installs the desktop one over the platform's preferences if none is.
    static engine::NotificationScheduler& Scheduler();

    /// The one-time set-up, run at the first start: RequestedPN ← true (saved), then the channel
    /// is registered, EnablePN ← true (saved) and GameManager::SetupOfflinePN runs.
    void StartRequest();
    /// While EnablePN is set: hands a reminder with `content` to the scheduler, firing `timer`
    /// seconds from now on the device clock, and records its identifier under `type` unless one is
    /// recorded already (saved at once). Returns the identifier, or -1 when nothing was scheduled.
    int ScheduleNotification(PushNotificationType type, const std::string& content, int timer);
    /// Cancels the recorded notification of type `noti` and forgets it; does not save.
    void CancelNotification(PushNotificationType noti);
    /// While EnablePN is set: cancels the pending notification of `type`, schedules the new one
    /// and saves, so at most one of each type is pending. Returns the new identifier, or -1.
    int ReplaceNotification(PushNotificationType type, const std::string& content, int timer);
    /// The lucky wheel's reminder after a spin: replaces the LUCKY_WHEEL notification with one
    /// firing 2 hours from now (nothing while EnablePN is false). The wheel calls this after every spin.
    int SetNextLuckyWheelPN();

protected:
    void Update() override;

private:
    void RequestAuthorization();
    void RequestNotificationChannelForAndroid();
};

} // namespace game
