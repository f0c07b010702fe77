#pragma once

#include "engine/platform_notify/LocalNotification.h"

namespace engine {

/// Puts a due notification in front of the player (the desktop's notification service, or a
/// recorder in tests). Called on the main thread by NotificationScheduler::Update.
class NotificationPresenter {
public:
    virtual ~NotificationPresenter() = default;
    /// Shows `notification`; `channel` is its registered channel, or null when it names none.
    virtual void Show(const LocalNotification& notification, const NotificationChannel* channel) = 0;
    /// Asks the player to allow notifications, where the platform asks (a browser does; a desktop
    /// shows them without asking, so by default nothing happens).
    virtual void RequestPermission() {}
};

} // namespace engine
