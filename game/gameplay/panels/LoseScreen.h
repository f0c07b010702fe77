#pragma once

#include "game/ui/UIPanel.h"

#include "engine/object/Handle.h"
#include "engine/time/RoutineRunner.h"

namespace engine {
class Button;
}

namespace game {

/// The screen after the hearts ran out: continue where the match stopped (score kept, hearts
/// refilled), replay from the start, or return to the main screen. The return button (btnClose)
/// cannot be pressed for the first seconds, so a player sees the other offers first.
class LoseScreen : public engine::Cloneable<LoseScreen, UIPanel> {
public:
    /// Seconds before btnClose can be pressed.
    static constexpr float CloseDelay = 3.0f;

    /// The return-to-menu button.
    engine::Handle<engine::Button> btnClose;

    static void Show();
    /// The base appearance, then the game-over sound, the delayed menu button and the report.
    void OnAppear(float dismissTimer = 0) override;
    UI_PANEL GetID() const override { return UI_PANEL::LoseScreen; }

    /// To the main screen; the song stops.
    void ButtonMainMenu();
    /// The song again from the start with a new countdown.
    void ButtonReplay();
    /// On from where the match stopped, with a full set of hearts.
    void ButtonContinue();

protected:
    void Awake() override;

private:
    engine::RoutineId closeRoutine;
};

} // namespace game
