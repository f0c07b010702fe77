/*
 * Shows notifications through libnotify, after checking once whether a desktop service is there to
 * receive them. Show passes through Ready, whose first call looks for a session bus, starts
 * libnotify and queries the service, then stores the verdict for later calls. Without libnotify in
 * the build, that verdict is always that the service is missing.
 */
#include "engine/platform_notify/LibnotifyPresenter.h"

#include "engine/base/Log.h"

#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>

#if LANEFIRE_HAVE_LIBNOTIFY
#include <libnotify/notify.h>
#endif

namespace engine {

LibnotifyPresenter::LibnotifyPresenter(std::string appName) : appName(std::move(appName)) {}

LibnotifyPresenter::~LibnotifyPresenter() {
#if LANEFIRE_HAVE_LIBNOTIFY
    // Set only when notify_init succeeded, so shutdown is paired with a real start.
    if (initialised) {
        notify_uninit();
    }
#endif
}

bool LibnotifyPresenter::HasSessionBus() {
    // A variable that is set but empty counts as unset, and the socket path is tried next.
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) {
        return true;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ignored;
    // With the error code, a path that can't be examined gives false instead of an exception.
    return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ignored);
}

bool LibnotifyPresenter::Ready() {
    // The verdict is final for this object: a service that starts later is not noticed, and the
    // log line below is written at most once.
    if (service != Service::Unchecked) {
        return service == Service::Ready;
    }
    std::string missing;
#if LANEFIRE_HAVE_LIBNOTIFY
    if (!HasSessionBus()) {
        missing = "no D-Bus session bus";
    } else if (!(initialised = notify_init(appName.c_str()))) {
        missing = "libnotify could not start";
    } else {
        // A round trip to the service: a bus without a notification daemon answers at once.
        char* name = nullptr;
        char* vendor = nullptr;
        char* version = nullptr;
        char* specVersion = nullptr;
        if (!notify_get_server_info(&name, &vendor, &version, &specVersion)) {
            missing = "nothing answers for org.freedesktop.Notifications";
        }
        // The four strings belong to the caller. g_free accepts null, so this also holds when the
        // query failed and left them unset.
        g_free(name);
        g_free(vendor);
        g_free(version);
        g_free(specVersion);
    }
#else
    missing = "this build has no libnotify";
#endif
    service = missing.empty() ? Service::Ready : Service::Missing;
    if (!missing.empty()) {
        Log::Info(fmt::format("notifications: no desktop notification service ({}); due notifications are "
                              "not shown",
                              missing));
    }
    return service == Service::Ready;
}

void LibnotifyPresenter::Show(const LocalNotification& notification, const NotificationChannel* channel) {
    if (!Ready()) {
        return;
    }
#if LANEFIRE_HAVE_LIBNOTIFY
    NotifyNotification* shown =
        notify_notification_new(notification.title.c_str(), notification.text.c_str(),
                                notification.smallIcon.empty() ? nullptr : notification.smallIcon.c_str());
    // A notification without a registered channel is treated as importance 3. Below, 5 becomes
    // critical, 3 and 4 normal, and 2 or less low.
    const int importance = channel ? channel->importance : 3;
    // Channel importance 5 stays on screen until dismissed; 1 and 2 are the quiet kinds.
    notify_notification_set_urgency(shown, importance >= 5   ? NOTIFY_URGENCY_CRITICAL
                                           : importance <= 2 ? NOTIFY_URGENCY_LOW
                                                             : NOTIFY_URGENCY_NORMAL);
    if (!notification.largeIcon.empty()) {
        notify_notification_set_hint_string(shown, "image-path", notification.largeIcon.c_str());
    }
    // GLib requires the error pointer to start as null, and it may still be null after a failure,
    // which the message allows for.
    GError* error = nullptr;
    if (!notify_notification_show(shown, &error)) {
        Log::Warning(fmt::format("notifications: the desktop refused a notification: {}",
                                 error ? error->message : "no reason given"));
    }
    if (error) {
        g_error_free(error);
    }
    // Gives up only this program's reference; what the desktop already shows stays there.
    g_object_unref(G_OBJECT(shown));
#else
    (void)notification;
    (void)channel;
#endif
}

} // namespace engine
