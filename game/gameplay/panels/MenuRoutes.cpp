/*
 * Opens panels through the GUI manager and picks the menu a finished match goes to. That choice
 * calls the replaceable entries, so an owner's own Show runs once it is installed.
 */
#include "game/gameplay/panels/MenuRoutes.h"

#include "game/core/Context.h"
#include "game/ui/GUIManager.h"
#include "game/ui/UIPanel.h"

namespace game {

void MenuRoutes::OpenPanel(UI_PANEL id) {
    if (GUIManager* gui = Singleton<GUIManager>::Instance()) {
        if (UIPanel* panel = gui->NewPanel(id)) {
            panel->OnAppear();
        }
    }
}

void MenuRoutes::ShowMenuOfMode() {
    MenuRoutes& routes = Current();
    switch (Context::modePlay) {
    case MODE_PLAY::FREE_PLAY:
        routes.showFreePlay(Context::IsHot);
        break;
    case MODE_PLAY::STORY_MODE:
        routes.showStoryMode();
        break;
    // Endless mode has no case of its own and lands here.
    default:
        routes.showPlayMode();
        break;
    }
}

} // namespace game
