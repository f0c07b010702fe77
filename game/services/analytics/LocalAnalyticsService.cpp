/*
 * Turns each event or user property into one JSON object with its keys in a fixed order and queues
 * the text on the spool. Both kinds draw on the same run id and counter, so `n` runs 0, 1, 2
 * across events and properties together. Poll takes the messages the spool has gathered and writes
 * them to the log on the caller's thread.
 */
#include "game/services/analytics/LocalAnalyticsService.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <random>

namespace game {
namespace {

// Two draws from the device form the 64-bit seed, one for each half. The zero-padded format gives
// 16 hex digits for any value, and the 17th char holds the terminator.
std::string RandomRunId() {
    std::random_device device;
    std::mt19937_64 mix((static_cast<std::uint64_t>(device()) << 32) ^ device());
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(mix()));
    return text;
}

std::string IsoUtc(engine::SystemTime when) {
    using namespace std::chrono;
    const auto millis = duration_cast<milliseconds>(when.time_since_epoch()).count();
    // Integer division rounds toward zero, so times before 1970 need one second less. For -250 ms
    // the quotient is 0 and becomes -1, while the fraction becomes 750: 23:59:59.750 on the last
    // day of 1969.
    const std::time_t seconds = static_cast<std::time_t>(millis / 1000 - (millis % 1000 < 0 ? 1 : 0));
    const int fraction = static_cast<int>(((millis % 1000) + 1000) % 1000);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, fraction);
    return text;
}

nlohmann::ordered_json ToJson(const AnalyticParameter::Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        return *number;
    }
    const double real = std::get<double>(value);
    return std::isfinite(real) ? nlohmann::ordered_json(real) : nlohmann::ordered_json(nullptr);
}

// An indent of -1 keeps the record on one line, and line breaks inside strings are escaped, so one
// record cannot spread over two lines of the file.
std::string Dump(const nlohmann::ordered_json& record) {
    // Names come from code, but replace rather than throw on a stray invalid byte.
    return record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace

LocalAnalyticsService::LocalAnalyticsService(engine::net::SpoolOptions options)
    : runId(RandomRunId()), spool(std::make_unique<engine::net::EventSpool>(std::move(options))) {}

void LocalAnalyticsService::LogEvent(std::string_view name, std::span<const AnalyticParameter> parameters,
                                     engine::SystemTime when) {
    nlohmann::ordered_json record = {
        {"run", runId}, {"n", counter++}, {"time", IsoUtc(when)}, {"kind", "event"}, {"name", name}};
    // Starts as an empty object, so an event without parameters is written with {} and not null.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const AnalyticParameter& p : parameters) {
        // If a parameter name occurs twice, the later value replaces the earlier one in its
        // original place.
        params[p.name] = ToJson(p.value);
    }
    record["params"] = std::move(params);
    spool->Enqueue(Dump(record));
}

void LocalAnalyticsService::SetUserProperty(std::string_view name, std::string_view value,
                                            engine::SystemTime when) {
    const nlohmann::ordered_json record = {{"run", runId},         {"n", counter++},
                                           {"time", IsoUtc(when)}, {"kind", "user_property"},
                                           {"name", name},         {"value", value}};
    spool->Enqueue(Dump(record));
}

void LocalAnalyticsService::Poll() {
    for (auto& [level, text] : spool->TakeMessages()) {
        engine::Log::Write(level, text);
    }
}

} // namespace game
