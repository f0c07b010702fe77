/*
 * Turns remote values into typed, range-checked settings, driven by one table whose rows hold a
 * key, type, default, limits and store function. RemoteDefaults builds the registered defaults
 * from the same rows that ReadRemoteSettings later checks and stores, so the two stay in step. In
 * between, a value travels as a double, which holds every 32-bit integer and float exactly. The
 * store functions write to static fields or to managers looked up at that moment, so reading
 * belongs on the frame thread.
 */
#include "game/services/cloud/RemoteSettings.h"

#include "game/progress/GameManager.h"
#include "game/services/analytics/AnalyticManager.h"
#include "game/services/cloud/AppOpenAdSettings.h"
#include "game/services/cloud/RemoteConfig.h"

#include "engine/base/Log.h"
#include "engine/base/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace game {
namespace {

constexpr double IntMax = std::numeric_limits<std::int32_t>::max();
constexpr double FloatMax = std::numeric_limits<float>::max();

// The value must already lie within the int range, since converting a larger double is undefined;
// the row limits checked by Accept ensure that.
int AsInt(double v) {
    return static_cast<int>(v);
}
bool AsBool(double v) {
    return v != 0;
}
float AsFloat(double v) {
    return static_cast<float>(v);
}

// Without a live manager the value is dropped silently, though ReadRemoteSettings still logs it.
template <class T> void WithManager(T&& fn) {
    if (auto* manager = Singleton<GameManager>::Instance()) {
        fn(*manager);
    }
}
template <class T> void WithAnalytics(T&& fn) {
    if (auto* manager = Singleton<AnalyticManager>::Instance()) {
        fn(*manager);
    }
}

// Rows are read and logged in this order. An Int row's limits must stay within the int range, and
// its default must lie inside its own limits, or Accept would refuse it.
const RemoteSetting Settings[] = {
    {"AppOpenAds", RemoteType::Bool, 1, 0, 1, [](double v) { AppOpenAdSettings::ConfigOpenApp = AsBool(v); }},
    {"AppResumeAds", RemoteType::Bool, 1, 0, 1,
     [](double v) { AppOpenAdSettings::ConfigResumeApp = AsBool(v); }},
    {"config_max_day_send_revenue", RemoteType::Int, 1, 0, IntMax,
     [](double v) { WithManager([v](GameManager& m) { m.config_max_day_send_revenue = AsInt(v); }); }},
    {"min_value_revenue", RemoteType::Float, 0.1, 0, FloatMax,
     [](double v) { WithManager([v](GameManager& m) { m.min_value_revenue = AsFloat(v); }); }},
    {"WaterfallTierCount", RemoteType::Int, 4, 0, 1000,
     [](double v) { AppOpenAdSettings::WaterfallTierCount = AsInt(v); }},
    {"TestFillAOA", RemoteType::Bool, 0, 0, 1, [](double v) { AppOpenAdSettings::TestFillAOA = AsBool(v); }},
    {"TryGetAOATime", RemoteType::Int, -1, -1, IntMax,
     [](double v) { AppOpenAdSettings::TryGetAOATime = AsInt(v); }},
    {"LevelEngageTrack", RemoteType::Int, 5, 0, IntMax,
     [](double v) { WithAnalytics([v](AnalyticManager& a) { a.LevelEngageTrack = AsInt(v); }); }},
    {"ImpdauInterTrack", RemoteType::Float, 4, 0, FloatMax,
     [](double v) { WithAnalytics([v](AnalyticManager& a) { a.ImpdauInterTrack = AsFloat(v); }); }},
    {"ImpdauRewardTrack", RemoteType::Float, 1.5, 0, FloatMax,
     [](double v) { WithAnalytics([v](AnalyticManager& a) { a.ImpdauRewardTrack = AsFloat(v); }); }},
};

nlohmann::json DefaultJson(const RemoteSetting& s) {
    switch (s.type) {
    case RemoteType::Bool:
        return s.defaultValue != 0;
    case RemoteType::Int:
        // Has to be a JSON integer: Accept would refuse 5.0 for an Int row.
        return static_cast<std::int64_t>(s.defaultValue);
    case RemoteType::Float:
        return s.defaultValue;
    }
    return nullptr;
}

// The value as the setting holds it: "true", "5", "0.1" (shortest text of the single-precision value).
std::string Text(const RemoteSetting& s, double v) {
    switch (s.type) {
    case RemoteType::Bool:
        return v != 0 ? "true" : "false";
    case RemoteType::Int:
        return std::to_string(AsInt(v));
    case RemoteType::Float:
        return engine::ShortestText(AsFloat(v));
    }
    return {};
}

// The accepted value, or none with `why` filled.
std::optional<double> Accept(const RemoteSetting& s, const nlohmann::json& value, std::string& why) {
    // Stays empty when the JSON type is wrong, which the final range check treats as a refusal.
    std::optional<double> number;
    switch (s.type) {
    case RemoteType::Bool:
        if (value.is_boolean()) {
            return value.get<bool>() ? 1.0 : 0.0;
        }
        why = "expected true or false";
        return std::nullopt;
    case RemoteType::Int:
        if (value.is_number_integer()) {
            // Unsigned values are read as such because a signed read could wrap:
            // 18446744073709551615 would become -1, which TryGetAOATime accepts. As a double it is
            // about 1.8e19 and fails the upper limit.
            number = value.is_number_unsigned() ? static_cast<double>(value.get<std::uint64_t>())
                                                : static_cast<double>(value.get<std::int64_t>());
        }
        // Filled before the range is known, so one text serves both a wrong type and a value out
        // of range; it means something only when no value is returned.
        why = "expected a whole number from " + Text(s, s.min) + " to " + Text(s, s.max);
        break;
    case RemoteType::Float:
        // Whole numbers pass too, so 4 is as good as 4.0 here.
        if (value.is_number() && std::isfinite(value.get<double>())) {
            number = value.get<double>();
        }
        why = "expected a number from " + Text(s, s.min) + " to " + Text(s, s.max);
        break;
    }
    // Both limits are included: WaterfallTierCount takes 1000 and refuses 1001.
    if (number && *number >= s.min && *number <= s.max) {
        return number;
    }
    return std::nullopt;
}

} // namespace

std::span<const RemoteSetting> RemoteSettings() {
    return Settings;
}

nlohmann::json RemoteDefaults() {
    nlohmann::json defaults = nlohmann::json::object();
    for (const RemoteSetting& s : Settings) {
        defaults[std::string(s.key)] = DefaultJson(s);
    }
    return defaults;
}

void ReadRemoteSettings(const RemoteConfig& config) {
    for (const RemoteSetting& s : Settings) {
        const RemoteValue read = config.GetValue(s.key);
        std::string why;
        // An unknown key reads as null and is refused like any wrong type. The string "7" for
        // LevelEngageTrack is also refused, and 5 is stored.
        std::optional<double> value = Accept(s, read.value, why);
        if (!value) {
            engine::Log::Warning("[RemoteConfig] " + std::string(s.key) + ": " + read.value.dump() +
                                 " refused, " + why + "; the default " + Text(s, s.defaultValue) +
                                 " is used");
            value = s.defaultValue;
        }
        // Runs for each row, even when the service sent nothing for it. WaterfallTierCount starts
        // at 3, so a completed fetch without that key and with no earlier active value changes it
        // to the registered 4.
        s.store(*value);
        engine::Log::Info(std::string(s.key) + " " + Text(s, *value));
    }
}

} // namespace game
