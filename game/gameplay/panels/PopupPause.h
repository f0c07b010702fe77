#pragma once

#include "game/ui/UIPanel.h"

namespace game {

/// The pause popup over the match screen: it holds the game's time scale at 0 while open and
/// offers resume, return to the menu and restart. Every way out passes through Close, which
/// gives the time scale back.
class PopupPause : public engine::Cloneable<PopupPause, UIPanel> {
public:
    /// Opens the popup and freezes the game's time (time scale 0).
    static void Show();
    UI_PANEL GetID() const override { return UI_PANEL::PopupPause; }

    /// Back to the match: the song and the target come back.
    void ButtonResume();
    /// Leaves the match for the menu of its mode.
    void ButtonMainMenu();
    /// Starts the song over with a new countdown.
    void ButtonRestart();
    /// Time scale back to 1, then the panel's close.
    void Close() override;

protected:
    void Awake() override;
};

} // namespace game
