#pragma once

#include <functional>

namespace game {

/// Where the lucky wheel reaches panels built on top of it: the lives popup (which opens the wheel
/// and so cannot be reached directly) and the main screen's badges. Each entry does nothing until
/// its owner fills it at start: the lives popup's registration fills showBuyLife, the menus fill
/// updateMainScreenNotification. Tests reset the set with `WheelRoutes::Current() = {}`.
struct WheelRoutes {
    /// PopupBuyLife::Show(): the lives popup comes back when a wheel opened from it closes.
    std::function<void()> showBuyLife = [] {};
    /// MainScreen::Instance->UpdateNotification(): refreshes the badges after a payout.
    std::function<void()> updateMainScreenNotification = [] {};

    /// The process-wide set.
    static WheelRoutes& Current() {
        static WheelRoutes routes;
        return routes;
    }
};

} // namespace game
