/*
 * Makes the settings, rating and calibration popups known by name to a prefab registry, so that
 * they can be built from their templates.
 */
#include "game/screens/meta/settings/RegisterSettingsComponents.h"

#include "game/gameplay/panels/MenuRoutes.h"
#include "game/screens/meta/calibration/RegisterCalibrationComponents.h"
#include "game/screens/meta/settings/PopupRate.h"
#include "game/screens/meta/settings/PopupSetting.h"
#include "game/screens/meta/wheel/MetaPanelFields.h"

namespace game {

void RegisterSettingsComponents() {
    RegisterSettingsComponents(engine::PrefabRegistry::Global());
}

void RegisterSettingsComponents(engine::PrefabRegistry& r) {
    r.Register<PopupSetting>("PopupSetting", meta::ReadPanelFields);
    r.Register<PopupRate>("PopupRate", meta::ReadPanelFields);
    RegisterCalibrationComponents(r);
    // This route is process-wide, so it is set even when the caller passes a registry of its own.
    MenuRoutes::Current().showRate = [] { PopupRate::Show(); };
}

} // namespace game
