/*
 * Makes the lives popup known by its type name and installs its opener as a route.
 */
#include "game/screens/meta/lives/RegisterLivesComponents.h"

#include "game/screens/meta/MetaRoutes.h"
#include "game/screens/meta/lives/PopupBuyLife.h"
#include "game/screens/meta/wheel/MetaPanelFields.h"

namespace game {

void RegisterLivesComponents() {
    RegisterLivesComponents(engine::PrefabRegistry::Global());
}

void RegisterLivesComponents(engine::PrefabRegistry& r) {
    r.Register<PopupBuyLife>("PopupBuyLife", meta::ReadPanelFields);
    // Replaces any earlier showBuyLife, so a reset of MetaRoutes has to come before this call.
    MetaRoutes::Current().showBuyLife = [] { PopupBuyLife::Show(); };
}

} // namespace game
