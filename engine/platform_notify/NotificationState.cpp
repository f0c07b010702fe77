/*
 * Converts the scheduler's state to JSON text and back. Writing copies the fields one to one, with
 * fire times as Unix milliseconds. Reading parses the text, then walks the document through small
 * typed readers that check presence, type and range and build the field's path as they descend.
 * The first bad field throws a FieldError, which ReadNotificationState turns into the error text,
 * so a caller gets either a complete state or a message. A field added to the reader must also be
 * added to the writer, because an absent member is an error.
 */
#include "engine/platform_notify/NotificationState.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <limits>
#include <set>
#include <stdexcept>

namespace engine {
namespace {

using Json = nlohmann::json;

// Thrown inside the reader only, carrying the path of the bad field; never leaves this file.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Being noreturn lets callers use a value right after their check without an else branch; the
// message reads like pending[0].id: missing.
[[noreturn]] void Fail(const std::string& path, std::string_view what) {
    throw FieldError(fmt::format("{}: {}", path, what));
}

// The reference points into object, so it is valid only while the parsed document lives. An empty
// path means the top level, which gives nextId rather than .nextId in the error.
const Json& Member(const Json& object, const std::string& path, const char* name) {
    auto it = object.find(name);
    if (it == object.end()) {
        Fail(path.empty() ? name : path + "." + name, "missing");
    }
    return *it;
}

std::string FieldPath(const std::string& path, const char* name) {
    return path.empty() ? name : path + "." + name;
}

std::string ReadText(const Json& object, const std::string& path, const char* name) {
    const Json& value = Member(object, path, name);
    if (!value.is_string()) {
        Fail(FieldPath(path, name), "expected a string");
    }
    return value.get<std::string>();
}

bool ReadBool(const Json& object, const std::string& path, const char* name) {
    const Json& value = Member(object, path, name);
    if (!value.is_boolean()) {
        Fail(FieldPath(path, name), "expected true or false");
    }
    return value.get<bool>();
}

// Both bounds are inclusive. A number written with a fraction or exponent, such as 5.0, is a float
// to the parser and is refused. hi must not be negative, because it is cast to unsigned for the
// first comparison.
std::int64_t ReadInteger(const Json& object, const std::string& path, const char* name, std::int64_t lo,
                         std::int64_t hi) {
    const Json& value = Member(object, path, name);
    if (!value.is_number_integer()) {
        Fail(FieldPath(path, name), "expected an integer");
    }
    // Values above the signed range must be caught before the conversion: 18446744073709551615
    // read as int64 would become -1 and pass a range that includes -1.
    const bool aboveSigned =
        value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(hi);
    const std::int64_t number = aboveSigned ? hi : value.get<std::int64_t>();
    if (aboveSigned || number < lo || number > hi) {
        // dump prints the number as the document holds it, where number would show hi for an
        // oversized one.
        Fail(FieldPath(path, name), fmt::format("{} is outside {}..{}", value.dump(), lo, hi));
    }
    return number;
}

// The narrowing loses nothing, since lo and hi are ints and the value lies between them.
int ReadInt(const Json& object, const std::string& path, const char* name, int lo, int hi) {
    return static_cast<int>(ReadInteger(object, path, name, lo, hi));
}

const Json& ReadArray(const Json& object, const char* name) {
    const Json& value = Member(object, "", name);
    if (!value.is_array()) {
        Fail(name, "expected an array");
    }
    return value;
}

NotificationChannel ReadChannel(const Json& item, const std::string& path) {
    if (!item.is_object()) {
        Fail(path, "expected an object");
    }
    NotificationChannel c;
    c.id = ReadText(item, path, "id");
    if (c.id.empty()) {
        Fail(path + ".id", "must not be empty");
    }
    c.name = ReadText(item, path, "name");
    c.description = ReadText(item, path, "description");
    c.importance = ReadInt(item, path, "importance", 0, 5);
    c.canBypassDnd = ReadBool(item, path, "canBypassDnd");
    c.canShowBadge = ReadBool(item, path, "canShowBadge");
    c.enableLights = ReadBool(item, path, "enableLights");
    c.enableVibration = ReadBool(item, path, "enableVibration");
    c.lockScreenVisibility = ReadInt(item, path, "lockScreenVisibility", -1, 1);
    return c;
}

PendingNotification ReadPending(const Json& item, const std::string& path) {
    if (!item.is_object()) {
        Fail(path, "expected an object");
    }
    PendingNotification p;
    p.id = ReadInt(item, path, "id", 1, std::numeric_limits<int>::max());
    LocalNotification& n = p.notification;
    n.title = ReadText(item, path, "title");
    n.text = ReadText(item, path, "text");
    n.smallIcon = ReadText(item, path, "smallIcon");
    n.largeIcon = ReadText(item, path, "largeIcon");
    n.channel = ReadText(item, path, "channel");
    // Bounded so the conversion to the clock's nanosecond ticks cannot overflow (years 1678..2262).
    constexpr std::int64_t limitMs = 9'000'000'000'000;
    // The limit comes to 9e18 nanoseconds, just under the signed 64-bit maximum of about 9.22e18.
    n.fireTime = SystemTime(std::chrono::duration_cast<SystemTime::duration>(
        std::chrono::milliseconds(ReadInteger(item, path, "fireTimeUnixMs", -limitMs, limitMs))));
    return p;
}

// Parts below a millisecond are dropped toward zero, so 1.5 ms is stored as 1 and a state with
// finer times does not read back equal.
std::int64_t UnixMs(SystemTime time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

} // namespace

std::string WriteNotificationState(const NotificationState& state) {
    Json channels = Json::array();
    for (const NotificationChannel& c : state.channels) {
        channels.push_back({{"id", c.id},
                            {"name", c.name},
                            {"description", c.description},
                            {"importance", c.importance},
                            {"canBypassDnd", c.canBypassDnd},
                            {"canShowBadge", c.canShowBadge},
                            {"enableLights", c.enableLights},
                            {"enableVibration", c.enableVibration},
                            {"lockScreenVisibility", c.lockScreenVisibility}});
    }
    Json pending = Json::array();
    for (const PendingNotification& p : state.pending) {
        const LocalNotification& n = p.notification;
        pending.push_back({{"id", p.id},
                           {"title", n.title},
                           {"text", n.text},
                           {"smallIcon", n.smallIcon},
                           {"largeIcon", n.largeIcon},
                           {"channel", n.channel},
                           {"fireTimeUnixMs", UnixMs(n.fireTime)}});
    }
    // Replacement characters instead of an exception: a text is game content, not ours to reject.
    return Json{{"nextId", state.nextId}, {"channels", std::move(channels)}, {"pending", std::move(pending)}}
        .dump(2, ' ', false, Json::error_handler_t::replace);
}

NotificationStateRead ReadNotificationState(std::string_view text) {
    NotificationStateRead result;
    // With exceptions turned off, malformed text yields a discarded value instead of a throw.
    const Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        result.error = "not a JSON document";
        return result;
    }
    if (!document.is_object()) {
        result.error = "expected an object at the top";
        return result;
    }
    try {
        // Filled locally and moved into the result at the end, so a failure in the last pending
        // item leaves result.state empty rather than half read.
        NotificationState state;
        state.nextId = ReadInt(document, "", "nextId", 1, std::numeric_limits<int>::max());
        const Json& channels = ReadArray(document, "channels");
        for (size_t i = 0; i < channels.size(); ++i) {
            state.channels.push_back(ReadChannel(channels[i], fmt::format("channels[{}]", i)));
        }
        // Identifiers must be unique, since Cancel picks a notification by id alone. insert
        // reports false in second for a repeat, and the path names the later of the two items.
        std::set<int> ids;
        const Json& pending = ReadArray(document, "pending");
        for (size_t i = 0; i < pending.size(); ++i) {
            const std::string path = fmt::format("pending[{}]", i);
            PendingNotification p = ReadPending(pending[i], path);
            if (!ids.insert(p.id).second) {
                Fail(path + ".id", fmt::format("{} is used twice", p.id));
            }
            state.pending.push_back(std::move(p));
        }
        result.state = std::move(state);
    } catch (const FieldError& e) {
        result.error = e.what();
    }
    return result;
}

} // namespace engine
