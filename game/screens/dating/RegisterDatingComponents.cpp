/*
 * Ties the prefab names of the dating templates to their component types and field readers, and
 * installs the route by which a won match opens the date popup.
 */
#include "game/screens/dating/RegisterDatingComponents.h"

#include "game/gameplay/panels/MenuRoutes.h"
#include "game/screens/dating/DateScreen.h"
#include "game/screens/dating/DateSkinItem.h"
#include "game/screens/dating/PopupDate.h"
#include "game/ui/UIPanelFields.h"

#include "engine/ui/prefab/PrefabRegistry.h"

namespace game {

void RegisterDatingComponents() {
    RegisterDatingComponents(engine::PrefabRegistry::Global());
}

void RegisterDatingComponents(engine::PrefabRegistry& r) {
    r.Register<DateScreen>("DateScreen", ReadPanelFields);
    r.Register<DateSkinItem>("DateSkinItem");
    r.Register<PopupDate>("PopupDate", [](PopupDate& c, const engine::PrefabFields& f) {
        ReadPanelFields(c, f);
        f.Read("on", c.on);
        f.Read("off", c.off);
    });
    // Set on MenuRoutes::Current() whichever registry was passed in; clearing the routes
    // afterwards would drop it.
    MenuRoutes::Current().showDate = [](Vexa_Character girl, int stage) { PopupDate::Show(girl, stage); };
}

} // namespace game
