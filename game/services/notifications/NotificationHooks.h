#pragma once

namespace game {

/// Points the progression manager's notification seams (ProgressHooks) at PushNotificationManager:
/// the one-time set-up, scheduling (which also records the identifier) and cancelling by the
/// scheduler's identifier. Call once at start, before the splash scene starts. The scheduler is
/// the installed engine::NotificationScheduler, or the desktop one installed on first need.
void InstallNotificationHooks();

} // namespace game
