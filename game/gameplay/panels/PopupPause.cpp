/*
 * Freezes the match behind a popup and carries out the player's choice to resume, restart or
 * leave. Show sets the time scale to 0 and Close sets it back to 1, so each button handler has to
 * reach Close. Leaving and restarting both dispatch OnEndPlay with false before the next screen is
 * opened.
 */
#include "game/gameplay/panels/PopupPause.h"

#include "game/core/Context.h"
#include "game/core/EventGlobalManager.h"
#include "game/gameplay/AudioAssistant.h"
#include "game/gameplay/panels/MenuRoutes.h"
#include "game/gameplay/panels/PanelParts.h"
#include "game/gameplay/panels/PlayScreen.h"
#include "game/ui/GUIManager.h"

namespace game {

void PopupPause::Show() {
    GUIManager* gui = Singleton<GUIManager>::Instance();
    auto* popup = gui ? dynamic_cast<PopupPause*>(gui->NewPanel(UI_PANEL::PopupPause)) : nullptr;
    if (!popup) {
        engine::Log::Error("PopupPause: no panel template for PopupPause (assets/panels/PopupPause.json)");
        return;
    }
    // A popup that is already open does not appear twice, but time is frozen in either case.
    if (!popup->isInited) {
        popup->UIPanel::OnAppear();
    }
    popup->GetWorld().GetTime().SetTimeScale(0);
}

void PopupPause::Awake() {
    UIPanel::Awake();
    BindButton(*this, "ButtonResume", [this] { ButtonResume(); });
    BindButton(*this, "ButtonRestart", [this] { ButtonRestart(); });
    BindButton(*this, "ButtonMainMenu", [this] { ButtonMainMenu(); });
}

void PopupPause::Close() {
    GetWorld().GetTime().SetTimeScale(1);
    UIPanel::Close();
}

void PopupPause::ButtonResume() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    if (AudioAssistant* audio = AudioAssistant::instance.Get()) {
        audio->ResumeGame();
    }
    Context::isPlaying = true;
    // Time runs again before the target is switched back on.
    Close();
    if (EventGlobalManager* hub = Singleton<EventGlobalManager>::Instance()) {
        hub->OnActiveTarget.Dispatch(true);
    }
}

void PopupPause::ButtonMainMenu() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    // Closed first, so the menu opens with time running.
    Close();
    if (EventGlobalManager* hub = Singleton<EventGlobalManager>::Instance()) {
        hub->OnEndPlay.Dispatch(false);
        hub->OnBackToMenu.Dispatch();
    }
    MenuRoutes::ShowMenuOfMode();
    if (AudioAssistant* audio = AudioAssistant::instance.Get()) {
        audio->PlayBackgroundMusic();
    }
}

void PopupPause::ButtonRestart() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    if (AudioAssistant* audio = AudioAssistant::instance.Get()) {
        audio->StopGame();
    }
    EventGlobalManager* hub = Singleton<EventGlobalManager>::Instance();
    if (hub) {
        hub->OnEndPlay.Dispatch(false);
    }
    PlayScreen::Show(true);
    if (hub) {
        hub->OnStartPlay.Dispatch();
    }
    // Closed last: the new match is set up and OnStartPlay is sent while time still stands at 0,
    // and the match starts moving only here.
    Close();
}

} // namespace game
