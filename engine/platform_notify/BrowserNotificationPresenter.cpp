/*
 * Bridges notification calls to JavaScript functions embedded with EM_JS; in builds without
 * Emscripten both methods do nothing. Asking for permission only arms input listeners, and the
 * browser's question follows on the player's next input. Showing checks the permission afresh each
 * time and doesn't wait for an earlier question to be answered.
 */
#include "engine/platform_notify/BrowserNotificationPresenter.h"

#include "engine/base/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// clang-format off
EM_JS(void, lanefire_notify_ask, (), {
    if (typeof Notification === "undefined" || Notification.permission !== "default") return;
    if (Module.lanefireNotifyAsking) return;
    Module.lanefireNotifyAsking = true;
    var kinds = ["touchend", "click", "keydown"];
    function ask(e) {
        // Events made by scripts don't count as a player's gesture, so the listeners stay armed
        // for a real one.
        if (e.isTrusted === false) return;
        // One input can fire several of these events, such as touchend and then click; removing
        // all three listeners first keeps it to one question.
        kinds.forEach(function (k) { document.removeEventListener(k, ask, true); });
        Module.lanefireNotifyAsking = false;
        try {
            var answer = Notification.requestPermission();
            // Older browsers return nothing here instead of a promise, hence the check before
            // catch is used.
            if (answer && answer.catch) answer.catch(function () {});
        } catch (err) {}
    }
    kinds.forEach(function (k) { document.addEventListener(k, ask, true); });
});
// 1 when handed to the browser, 0 when the player has not allowed notifications (or there is no API).
EM_JS(int, lanefire_notify_show, (const char* titleText, const char* bodyText), {
    if (typeof Notification === "undefined" || Notification.permission !== "granted") return 0;
    var title = UTF8ToString(titleText);
    var options = { body: UTF8ToString(bodyText), icon: "icon-192.png", badge: "icon-192.png" };
    function direct() {
        try { new Notification(title, options); } catch (e) {
            console.warn("lanefire: the browser refused a notification: " + e.message);
        }
    }
    // Through the service worker where there is one (phones' browsers allow only that), else directly.
    if (navigator.serviceWorker && navigator.serviceWorker.getRegistration) {
        // This lookup finishes after the function has returned 1, so 1 doesn't mean the
        // notification appeared. A missing active worker and a rejected showNotification both end
        // in direct().
        navigator.serviceWorker.getRegistration().then(function (r) {
            if (r && r.active && r.showNotification) return r.showNotification(title, options);
            direct();
        }).catch(direct);
    } else {
        direct();
    }
    return 1;
});
// clang-format on
#endif

namespace engine {

void BrowserNotificationPresenter::Show(const LocalNotification& notification, const NotificationChannel*) {
#ifdef __EMSCRIPTEN__
    if (lanefire_notify_show(notification.title.c_str(), notification.text.c_str()) == 0) {
        Log::Info("notifications: the player has not allowed this page to show notifications; not shown");
    }
#else
    (void)notification;
#endif
}

void BrowserNotificationPresenter::RequestPermission() {
#ifdef __EMSCRIPTEN__
    lanefire_notify_ask();
#endif
}

} // namespace engine
