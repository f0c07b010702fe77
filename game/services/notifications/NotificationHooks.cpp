#include "game/services/notifications/NotificationHooks.h"

#include "game/progress/ProgressHooks.h"
#include "game/services/notifications/PushNotificationManager.h"

#include "engine/platform_notify/NotificationScheduler.h"

namespace game {

void InstallNotificationHooks() {
    ProgressHooks& hooks = ProgressHooks::Current();
    hooks.requestNotificationPermission = [] {
        if (PushNotificationManager* manager = Singleton<PushNotificationManager>::Instance()) {
            manager->StartRequest();
        }
    };
    hooks.scheduleNotification = [](PushNotificationType type, const std::string& text, int seconds) {
        PushNotificationManager* manager = Singleton<PushNotificationManager>::Instance();
        return manager ? manager->ScheduleNotification(type, text, seconds) : -1;
    };
    // The caller has the identifier and forgets it itself; the manager is reached so that it runs
    // (and shows due reminders) from the first start-up on.
    hooks.cancelNotification = [](int id) {
        if (Singleton<PushNotificationManager>::Instance()) {
            PushNotificationManager::Scheduler().Cancel(id);
        }
    };
}

} // namespace game
