/*
 * Loads the settings before installing the analytics hooks, and logs each problem as its own
 * warning. Every problem ends with a newline, so the loop leaves no tail.
 */
#include "game/services/cloud/ServicesStartup.h"

#include "game/services/analytics/AnalyticsHooks.h"
#include "game/services/cloud/ServicesSettings.h"

#include "engine/base/Log.h"

namespace game {

void InstallServices(const std::string& assetsDir) {
    const std::string problems = ServicesSettings::Load(assetsDir);
    std::size_t from = 0;
    for (std::size_t at; (at = problems.find('\n', from)) != std::string::npos; from = at + 1) {
        engine::Log::Warning("[Services] " + problems.substr(from, at - from));
    }
    InstallAnalyticsHooks();
}

} // namespace game
