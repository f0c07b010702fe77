#pragma once

#include "engine/platform_notify/NotificationPresenter.h"

#include <string>

namespace engine {

/// Shows notifications through the desktop notification service (libnotify over the D-Bus session
/// bus). The service is looked for on the first Show; when there is none (no session bus, as in
/// headless runs and CI, or nothing answering on it) one log line says so and every notification
/// is dropped from then on.
class LibnotifyPresenter final : public NotificationPresenter {
public:
    /// `appName` is the application name the desktop shows beside each notification.
    explicit LibnotifyPresenter(std::string appName);
    ~LibnotifyPresenter() override;
    LibnotifyPresenter(const LibnotifyPresenter&) = delete;
    LibnotifyPresenter& operator=(const LibnotifyPresenter&) = delete;

    void Show(const LocalNotification& notification, const NotificationChannel* channel) override;

    /// Whether a session bus address is set ($DBUS_SESSION_BUS_ADDRESS or $XDG_RUNTIME_DIR/bus).
    /// Checked first so that no bus is started on the player's behalf (GLib would try to launch one).
    static bool HasSessionBus();

private:
    enum class Service { Unchecked, Ready, Missing };
    bool Ready();

    std::string appName;
    Service service = Service::Unchecked;
    [[maybe_unused]] bool initialised = false; // read only where libnotify is built in
};

} // namespace engine
