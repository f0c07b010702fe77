#pragma once

namespace game {

/// Points the analytics seams of the other parts at AnalyticManager: ProgressHooks::logEvent (used
/// by the progression manager, the match panels and the menus). Parameters arrive there as text;
/// "level_engage" is passed on as AnalyticManager::LogEngageLevel (its "Level" as an integer, the
/// once-only check included). Call once at start, before the splash scene starts.
void InstallAnalyticsHooks();

} // namespace game
