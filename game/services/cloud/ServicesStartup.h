#pragma once

#include <string>

namespace game {

/// Start-up of the services, before the splash scene starts: reads the service settings
/// (`assetsDir`/config/services.json and the environment; problems are logged as warnings) and
/// points the analytics seams at AnalyticManager. GameServices itself comes up with the splash
/// scene (or on first access through Singleton<GameServices>::Instance()).
void InstallServices(const std::string& assetsDir);

} // namespace game
