/*
 * Opens the lose panel, reports the loss and carries out the player's choice. Show gets the panel
 * from the GUI manager and runs OnAppear, which relies on the button handle that Awake stored.
 * Replay and continue both return to the play screen and then announce themselves through the
 * event hub, while the menu button leaves through MenuRoutes.
 */
#include "game/gameplay/panels/LoseScreen.h"

#include "engine/ui/Text.h"
#include "game/gameplay/panels/MatchResults.h"

#include "game/core/Context.h"
#include "game/core/EventGlobalManager.h"
#include "game/gameplay/AudioAssistant.h"
#include "game/gameplay/panels/MatchAnalytics.h"
#include "game/gameplay/panels/MenuRoutes.h"
#include "game/gameplay/panels/PanelParts.h"
#include "game/gameplay/panels/PlayScreen.h"
#include "game/ui/GUIManager.h"

#include "engine/ui/Button.h"

namespace game {

void LoseScreen::Show() {
    GUIManager* gui = Singleton<GUIManager>::Instance();
    // The cast also gives null for a panel of another type, so that case and a missing GUI manager
    // end in the same error.
    auto* screen = gui ? dynamic_cast<LoseScreen*>(gui->NewPanel(UI_PANEL::LoseScreen)) : nullptr;
    if (!screen) {
        engine::Log::Error("LoseScreen: no panel template for LoseScreen (assets/panels/LoseScreen.json)");
        return;
    }
    screen->OnAppear();
}

void LoseScreen::Awake() {
    UIPanel::Awake();
    BindButton(*this, "ButtonContinue", [this] { ButtonContinue(); });
    BindButton(*this, "ButtonReplay", [this] { ButtonReplay(); });
    // This button alone is kept, because OnAppear has to lock and later unlock it.
    btnClose = BindButton(*this, "ButtonMainMenu", [this] { ButtonMainMenu(); });
}

void LoseScreen::OnAppear(float dismissTimer) {
    UIPanel::OnAppear(dismissTimer);
    AudioAssistant::Shot(TYPE_SOUND::GAME_OVER);
    MatchResults::Fill(FindPart<engine::Text>(*this, "Card/txtCounts"),
                       FindPart<engine::Text>(*this, "Card/txtCombo"),
                       FindPart<engine::Text>(*this, "Card/txtTiming"));
    if (engine::Button* close = btnClose.Get()) {
        close->interactable = false;
        // A countdown left from an earlier appearance is stopped first. Otherwise, when the panel
        // reappears after 2 s, the old one would unlock the button 1 s later instead of 3.
        StopRoutine(closeRoutine);
        closeRoutine = Context::IECallback(*this, CloseDelay, [this] {
            // Both the button and the panel are checked again after the wait, since either may
            // have gone or been hidden meanwhile.
            if (engine::Button* b = btnClose.Get(); b && IsActiveAndEnabled()) {
                b->interactable = true;
            }
        });
    }
    // Endless mode sends a bare event; other modes add the song or week name, mode and difficulty.
    switch (Context::modePlay) {
    case MODE_PLAY::ENDLESS_MODE:
        MatchAnalytics::LogEvent("LoseEndless");
        break;
    default:
        MatchAnalytics::LogSong("LoseSong", MatchAnalytics::CurrentName(), Context::modePlay,
                                Context::selectedDiff);
        break;
    }
    MatchAnalytics::LogEngage(false);
}

void LoseScreen::ButtonMainMenu() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    if (AudioAssistant* audio = AudioAssistant::instance.Get()) {
        audio->StopGame();
    }
    MenuRoutes::Current().showMainScreen();
}

void LoseScreen::ButtonReplay() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    PlayScreen::Show(true);
    if (AudioAssistant* audio = AudioAssistant::instance.Get()) {
        audio->StopGame();
    }
    if (EventGlobalManager* hub = Singleton<EventGlobalManager>::Instance()) {
        // Sent last, so listeners run after the play screen was requested and the old song told to
        // stop.
        hub->OnStartPlay.Dispatch();
    }
}

void LoseScreen::ButtonContinue() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    // The reward gate grants the continue at once: no advertisement is shown.
    PlayScreen::Show(false);
    // Unlike a replay, this path leaves the audio alone and sends OnContinue in place of
    // OnStartPlay.
    if (EventGlobalManager* hub = Singleton<EventGlobalManager>::Instance()) {
        hub->OnContinue.Dispatch();
    }
}

} // namespace game
