#pragma once

#include "engine/platform_notify/LocalNotification.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// What the scheduler keeps between runs: its channels, its pending notifications (in the order
/// they were scheduled) and the next identifier to hand out.
struct NotificationState {
    int nextId = 1;
    std::vector<NotificationChannel> channels;
    std::vector<PendingNotification> pending;

    bool operator==(const NotificationState&) const = default;
};

/// The state as a JSON document: {"nextId", "channels": [...], "pending": [{"id", "title", "text",
/// "smallIcon", "largeIcon", "channel", "fireTimeUnixMs"}]}.
std::string WriteNotificationState(const NotificationState& state);

/// The outcome of reading a stored document: the state, or an error naming the field.
struct NotificationStateRead {
    std::optional<NotificationState> state;
    /// Empty on success, else e.g. `pending[1].fireTimeUnixMs: expected an integer`.
    std::string error;
};

/// Reads a document written by WriteNotificationState. Unknown members are ignored; a missing or
/// mistyped member, a duplicate id or a non-positive id makes the whole document unreadable.
NotificationStateRead ReadNotificationState(std::string_view text);

} // namespace engine
