/*
 * Ties the menu classes to the prefab names they are registered under and fills the route tables
 * through which the GUI manager and the match panels open the menus. Panels also hand over
 * ReadPanelFields as their field reader, while the list item and the tab register without one.
 */
#include "game/screens/menus/RegisterMenuComponents.h"

#include "game/gameplay/panels/MenuRoutes.h"
#include "game/screens/menus/FreePlayItem.h"
#include "game/screens/menus/FreePlayScreen.h"
#include "game/screens/menus/MainScreen.h"
#include "game/screens/menus/MySongsTab.h"
#include "game/screens/menus/PlayModeScreen.h"
#include "game/ui/GUIManager.h"
#include "game/ui/PrefabEnum.h"
#include "game/ui/UIPanelFields.h"
#include "game/ui/UiRoutes.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/prefab/PrefabRegistry.h"

namespace game {
void RegisterMenuComponents() {
    RegisterMenuComponents(engine::PrefabRegistry::Global());
}

void RegisterMenuComponents(engine::PrefabRegistry& r) {
    r.Register<MainScreen>("MainScreen", ReadPanelFields);
    r.Register<PlayModeScreen>("PlayModeScreen", ReadPanelFields);
    r.Register<FreePlayScreen>("FreePlayScreen", ReadPanelFields);
    r.Register<FreePlayItem>("FreePlayItem");
    r.Register<MySongsTab>("MySongsTab");

    // The main screen has an entry in both route tables, so a change to how it opens must be made
    // in both. The lambdas capture nothing, so no panel has to exist yet when they are stored.
    UiRoutes::Current().showMainScreen = [] { MainScreen::Show(); };
    MenuRoutes& routes = MenuRoutes::Current();
    routes.showMainScreen = [] { MainScreen::Show(); };
    routes.showPlayMode = [] { PlayModeScreen::Show(); };
    routes.showFreePlay = [](bool isHot) { FreePlayScreen::Show(isHot); };
}

} // namespace game
