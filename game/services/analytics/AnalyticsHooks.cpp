/*
 * Bridges the text-only progression events to the typed analytics calls. InstallAnalyticsHooks
 * stores a lambda in the current ProgressHooks; it offers "level_engage" to LogEngagement first,
 * and sends whatever that declines, like the other events, with text parameters.
 */
#include "game/services/analytics/AnalyticsHooks.h"

#include "game/progress/ProgressHooks.h"
#include "game/services/analytics/AnalyticManager.h"

#include "engine/base/Log.h"

#include <charconv>

namespace game {
namespace {

// The first match wins if a name occurs twice. The result points into `params`, so it must not
// outlive them.
const std::string* Find(const ProgressHooks::EventParams& params, std::string_view name) {
    for (const auto& [key, value] : params) {
        if (key == name) {
            return &value;
        }
    }
    return nullptr;
}

// "level_engage" arrives as text; send it typed, with the once-only check. False when the
// parameters do not fit, so the event goes out as plain text instead.
bool LogEngagement(const ProgressHooks::EventParams& params) {
    const std::string* level = Find(params, "Level");
    const std::string* result = Find(params, "Result");
    if (level == nullptr || result == nullptr || (*result != "Win" && *result != "Lose")) {
        return false;
    }
    int number = 0;
    const auto [end, error] = std::from_chars(level->data(), level->data() + level->size(), number);
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // is checked as well: "12a" gives 12 but is refused. Empty text and numbers too large for an
    // int set the error.
    if (error != std::errc() || end != level->data() + level->size()) {
        return false;
    }
    if (AnalyticManager* manager = Singleton<AnalyticManager>::Instance()) {
        manager->LogEngageLevel(number, *result == "Win");
    }
    // Also true without a manager: the parameters did fit, and the plain text route would find no
    // manager either.
    return true;
}

} // namespace

void InstallAnalyticsHooks() {
    ProgressHooks::Current().logEvent = [](const std::string& name,
                                           const ProgressHooks::EventParams& params) {
        if (name == "level_engage" && LogEngagement(params)) {
            return;
        }
        std::vector<AnalyticParameter> typed;
        typed.reserve(params.size());
        for (const auto& [key, value] : params) {
            typed.emplace_back(key, value);
        }
        AnalyticManager::LogEvent(name, std::move(typed));
    };
}

} // namespace game
