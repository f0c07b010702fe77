#include "game/startup/SplashManager.h"

#include "game/progress/GameManager.h"
#include "game/screens/menus/MainScreen.h"
#include "game/startup/LoadingManager.h"
#include "game/ui/GUIManager.h"

namespace game {

void SplashManager::Awake() {
    Instance = this;
}

void SplashManager::Start() {
    if (GUIManager* gui = Singleton<GUIManager>::Instance()) {
        gui->Init();
    }
    // Back in the splash scene later in the run (GUIManager::ReloadScene): the progression
    // manager started long ago, so the hand-over to the gameplay scene is this object's own.
    GameManager* manager = Singleton<GameManager>::Instance();
    if (manager && manager->Data) {
        Load();
    }
}

void SplashManager::Load() {
    // The pointer stays visible: on the desktop the mouse is the player's finger.
    if (LoadingManager* loader = Singleton<LoadingManager>::Instance()) {
        loader->LoadScene(
            SCENE_INDEX::Gameplay, [] { MainScreen::Show(); }, false, false);
    }
    // The main screen's texts are rasterised now, within the overlay's first wait (which counts
    // the time this frame takes), not on the frame the main screen first appears.
    if (GUIManager* gui = Singleton<GUIManager>::Existing()) {
        gui->PrepareTexts(UI_PANEL::MainScreen);
    }
}

} // namespace game
