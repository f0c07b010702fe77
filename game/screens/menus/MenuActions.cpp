/*
 * Steps that several menus use to enter a match, test the network, log a play mode and reach the
 * music or the player record. The audio, event hub and manager lookups are made afresh at each
 * call, and a null result skips that step.
 */
#include "game/screens/menus/MenuActions.h"

#include "game/core/EventGlobalManager.h"
#include "game/gameplay/AudioAssistant.h"
#include "game/gameplay/panels/PlayScreen.h"
#include "game/progress/GameManager.h"
#include "game/progress/ProgressHooks.h"
#include "game/ui/PopupWarning.h"

#include "engine/platform/Platform.h"

namespace game {

void MenuActions::EnterMatch() {
    PlayScreen::Show(true);
    if (EventGlobalManager* hub = Singleton<EventGlobalManager>::Instance()) {
        hub->OnStartPlay.Dispatch();
    }
    if (AudioAssistant* audio = AudioAssistant::instance.Get()) {
        audio->StopBackgroundMusic();
    }
}

bool MenuActions::CheckNetwork() {
    // With no platform installed the check passes, so only a platform that reports no connection
    // brings up the popup.
    if (engine::Platform::IsInstalled() && !engine::Platform::Get().Network().IsReachable()) {
        PopupWarning::Show("No Internet!", 2);
        return false;
    }
    return true;
}

void MenuActions::LogPlayMode(const std::string& placement) {
    ProgressHooks::Current().logEvent("ClickPlayMode", {{"Placement", placement}});
}

GameData* MenuActions::Record() {
    GameManager* manager = Singleton<GameManager>::Instance();
    // Null covers both a missing manager and a manager whose Data is still empty.
    return manager && manager->Data ? &*manager->Data : nullptr;
}

void MenuActions::PlayMenuMusic() {
    if (AudioAssistant* audio = AudioAssistant::instance.Get()) {
        audio->PlayBackgroundMusic();
    }
}

} // namespace game
