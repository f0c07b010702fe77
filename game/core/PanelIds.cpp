/*
 * Classifies panels by substring search; the identifier overload passes its member name to the
 * text one.
 */
#include "game/core/PanelIds.h"

namespace game {

PANEL_TYPE GetPanelType(std::string_view key) {
    // Tested first, so a name such as "PopupScreen" gives SCREEN, not POPUP.
    if (key.find("Screen") != std::string_view::npos) {
        return PANEL_TYPE::SCREEN;
    }
    if (key.find("Popup") != std::string_view::npos) {
        return PANEL_TYPE::POPUP;
    }
    if (key.find("Noti") != std::string_view::npos) {
        return PANEL_TYPE::NOTIFICATION;
    }
    return PANEL_TYPE::NONE;
}

PANEL_TYPE GetPanelType(UI_PANEL id) {
    return GetPanelType(ToString(id));
}

} // namespace game
