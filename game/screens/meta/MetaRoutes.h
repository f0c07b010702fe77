#pragma once

#include "game/core/Routes.h"

#include <functional>
#include <string>

namespace game {

/// Where the meta popups reach panels and services built on top of them or beside them: the lives
/// popup (which opens the wheel and so cannot be reached directly), the main screen's badges, and
/// the analytics user properties. The owner of each entry fills it at start: the lives popup's
/// registration fills showBuyLife, the menus fill updateMainScreenNotification. Entries with a
/// body do nothing until then; empty ones are checked by their callers, which fall back as said.
/// Tests reset the set with `MetaRoutes::Current() = {}`.
struct MetaRoutes : Routes<MetaRoutes> {
    /// PopupBuyLife::Show(): the lives popup comes back when a wheel opened from it closes.
    std::function<void()> showBuyLife = [] {};
    /// MainScreen::Instance->UpdateNotification(): refreshes the badges after a wheel payout, a
    /// daily reward or a quest claim.
    std::function<void()> updateMainScreenNotification = [] {};
    /// When set, announces the daily rewards instead of the reward popup (PopupLuckyWheelReward::Show):
    /// `type` 0 a life or 1 gold, `count`, and whether the second (life) reward shows too.
    std::function<void(int type, int count, bool second)> showDailyReward;
    /// Sets an analytics user property (AnalyticManager.SetCloudUserProperties); while empty the
    /// settings popup writes a log line instead.
    std::function<void(const std::string& name, const std::string& value)> setCloudUserProperties;
};

} // namespace game
