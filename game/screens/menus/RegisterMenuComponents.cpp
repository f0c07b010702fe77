#include "game/screens/menus/RegisterMenuComponents.h"

#include "game/gameplay/panels/MenuRoutes.h"
#include "game/screens/menus/FreePlayItem.h"
#include "game/screens/menus/FreePlayScreen.h"
#include "game/screens/menus/MainScreen.h"
#include "game/screens/menus/PlayModeScreen.h"
#include "game/ui/GUIManager.h"
#include "game/ui/PrefabEnum.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/prefab/PrefabRegistry.h"

namespace game {
namespace {

// The transition settings every panel template may give.
void ReadPanel(UIPanel& c, const engine::PrefabFields& f) {
    f.Read("unscaleTime", c.unscaleTime);
    ReadEnum(f, "animIn", c.animIn);
    f.Read("animInTime", c.animInTime);
    f.Read("delayAnimIn", c.delayAnimIn);
    ReadEnum(f, "animOut", c.animOut);
    f.Read("animOutTime", c.animOutTime);
    f.ReadRef("Root", c.Root);
    f.ReadRef("RootGraphic", c.RootGraphic);
    f.Read("isUseCloseSound", c.isUseCloseSound);
}

} // namespace

void RegisterMenuComponents() {
    RegisterMenuComponents(engine::PrefabRegistry::Global());
}

void RegisterMenuComponents(engine::PrefabRegistry& r) {
    r.Register<MainScreen>("MainScreen", ReadPanel);
    r.Register<PlayModeScreen>("PlayModeScreen", ReadPanel);
    r.Register<FreePlayScreen>("FreePlayScreen", ReadPanel);
    r.Register<FreePlayItem>("FreePlayItem");

    GUIManager::ShowMainScreen = [] { MainScreen::Show(); };
    MenuRoutes& routes = MenuRoutes::Current();
    routes.showMainScreen = [] { MainScreen::Show(); };
    routes.showPlayMode = [] { PlayModeScreen::Show(); };
    routes.showFreePlay = [](bool isHot) { FreePlayScreen::Show(isHot); };
}

} // namespace game
