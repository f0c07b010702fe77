#pragma once

#include "game/core/Enums.h"

#include <string_view>

namespace game {

/// Identifier of every screen and popup. 9 and 18 are left free. A panel's kind follows from the
/// member name (see GetPanelType), so new panels are named "...Screen", "Popup..." or "...Noti...".
#define GAME_UI_PANEL_MEMBERS(X)                                                                             \
    X(NONE, 0)                                                                                               \
    X(MainScreen, 1)                                                                                         \
    X(StoryModeScreen, 2)                                                                                    \
    X(FreePlayScreen, 3)                                                                                     \
    X(PlayScreen, 4)                                                                                         \
    X(LoseScreen, 5)                                                                                         \
    X(WinScreen, 6)                                                                                          \
    X(PopupPause, 7)                                                                                         \
    X(PopupStart, 8)                                                                                         \
    X(PopupLuckyWheel, 10)                                                                                   \
    X(PopupLuckyWheelReward, 11)                                                                             \
    X(PopupBuyLife, 12)                                                                                      \
    X(PopupDailyReward, 13)                                                                                  \
    X(PopupSetting, 14)                                                                                      \
    X(PopupRate, 15)                                                                                         \
    X(PopupWarning, 16)                                                                                      \
    X(PopupNoInternet, 17)                                                                                   \
    X(GunShopScreen, 19)                                                                                     \
    X(SkinShopScreen, 20)                                                                                    \
    X(PopupDailyQuest, 21)                                                                                   \
    X(PlayModeScreen, 22)                                                                                    \
    X(ShopScreen, 23)                                                                                        \
    X(DateScreen, 24)                                                                                        \
    X(PopupDate, 25)                                                                                         \
    X(PopupCalibration, 26)
GAME_NAMED_ENUM(UI_PANEL, GAME_UI_PANEL_MEMBERS)

/// Kind of a panel from its identifier's name: the first of "Screen" (SCREEN), "Popup" (POPUP),
/// "Noti" (NOTIFICATION) that the name contains, case-sensitive; NONE when it has none of them.
PANEL_TYPE GetPanelType(std::string_view key);
/// The same for an identifier, by its member name (an unnamed value has kind NONE).
PANEL_TYPE GetPanelType(UI_PANEL id);

} // namespace game
