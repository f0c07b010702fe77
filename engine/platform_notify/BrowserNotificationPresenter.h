#pragma once

#include "engine/platform_notify/NotificationPresenter.h"

namespace engine {

/// Shows notifications through the browser's Notification API, and only when the player has
/// allowed this page to show them; otherwise (not asked yet, refused, a browser without the API)
/// each one is dropped without a word to the player. Chosen at build time in the browser build
/// (NotificationScheduler::CreateDesktop); elsewhere it drops everything.
class BrowserNotificationPresenter final : public NotificationPresenter {
public:
    void Show(const LocalNotification& notification, const NotificationChannel* channel) override;
    /// Browsers let a page ask only in answer to the player's touch or key, so the question waits
    /// for the next one (once; never again after the player answered).
    void RequestPermission() override;
};

} // namespace engine
