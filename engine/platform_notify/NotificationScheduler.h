#pragma once

#include "engine/platform/PreferenceStore.h"
#include "engine/platform_notify/NotificationPresenter.h"
#include "engine/platform_notify/NotificationState.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The local notification scheduler: hands out an identifier for each notification, keeps the
/// pending ones (and the registered channels) in the preference store under "LocalNotifications",
/// rewritten atomically on every change, and shows each one through its presenter once it is due
/// on the device clock. A desktop has no service that fires them while the program is closed, so
/// a notification is shown by the first Update at or after its fire time while the program runs.
/// Main thread only. One scheduler is installed process-wide (Install / Get), like Platform.
class NotificationScheduler {
public:
    /// Reads the device clock; the default reads `Platform::Get().Device()` on every call.
    using Clock = std::function<SystemTime()>;

    /// Preference key of the stored state.
    static constexpr std::string_view StoreKey = "LocalNotifications";

    /// Loads the state stored in `store`. A stored document that cannot be read is logged (file and
    /// field), kept aside as "LocalNotifications.damaged" and replaced by an empty state.
    NotificationScheduler(PreferenceStore store, std::unique_ptr<NotificationPresenter> presenter,
                          Clock clock = {});
    ~NotificationScheduler();
    NotificationScheduler(const NotificationScheduler&) = delete;
    NotificationScheduler& operator=(const NotificationScheduler&) = delete;

    /// A scheduler over `store` that shows notifications through the desktop notification service
    /// under `appName` (in the browser build: the browser's, when the player allows them), on the
    /// platform's device clock.
    static std::unique_ptr<NotificationScheduler> CreateDesktop(PreferenceStore store, std::string appName);

    /// The installed scheduler; asserts if none is installed.
    static NotificationScheduler& Get();
    static bool IsInstalled();
    /// Replaces the installed scheduler (the old one is destroyed); null uninstalls.
    static void Install(std::unique_ptr<NotificationScheduler> scheduler);

    /// Asks the player to allow notifications where the platform needs that (see the presenter).
    void RequestPermission();

    /// Registers `channel`, replacing one with the same id; stored at once.
    void RegisterChannel(const NotificationChannel& channel);
    /// The registered channel `id`, or null.
    const NotificationChannel* FindChannel(std::string_view id) const;

    /// Schedules `notification` and returns its identifier (positive, not reused while pending);
    /// stored at once. A channel that is not registered is logged; the notification is kept.
    int Schedule(const LocalNotification& notification);
    /// Cancels the pending notification `id`; false when none is pending under it.
    bool Cancel(int id);
    /// Pending notifications in the order they were scheduled.
    const std::vector<PendingNotification>& Pending() const { return state.pending; }

    /// Shows every pending notification whose fire time has come (earliest first) and forgets it;
    /// returns how many. Cheap when none is due, so it can run every frame.
    int Update();

    /// The device clock's reading now.
    SystemTime Now() const;

private:
    bool Save();
    int TakeNextId();

    PreferenceStore store;
    std::unique_ptr<NotificationPresenter> presenter;
    Clock clock;
    NotificationState state;
};

} // namespace engine
