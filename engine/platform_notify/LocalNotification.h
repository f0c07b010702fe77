#pragma once

#include "engine/platform/Clocks.h"

#include <string>

namespace engine {

/// A category of notifications the player can tell apart (an Android-style channel). Registered
/// once; the scheduler keeps it with the pending notifications.
struct NotificationChannel {
    /// Identifier that notifications name; 1 to 100 characters.
    std::string id;
    /// Name shown to the user.
    std::string name;
    std::string description;
    /// 0 (none) to 5 (urgent); 4 is "high", 3 the default.
    int importance = 3;
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    /// Lock-screen visibility in the scheduler's terms: -1 secret, 0 private, 1 public.
    int lockScreenVisibility = 0;

    bool operator==(const NotificationChannel&) const = default;
};

/// One notification handed to the scheduler.
struct LocalNotification {
    std::string title;
    std::string text;
    /// Icon names (build content); the desktop shows the small one when it has an icon of that name.
    std::string smallIcon;
    std::string largeIcon;
    /// When it is due, on the device clock (whole milliseconds are kept).
    SystemTime fireTime{};
    /// Identifier of a registered channel.
    std::string channel;

    bool operator==(const LocalNotification&) const = default;
};

/// A scheduled notification with the identifier the scheduler gave it.
struct PendingNotification {
    int id = 0;
    LocalNotification notification;

    bool operator==(const PendingNotification&) const = default;
};

} // namespace engine
