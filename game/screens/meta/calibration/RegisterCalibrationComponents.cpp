/*
 * Registers the calibration popup under its prefab name, with meta::ReadPanelFields as its field
 * reader; without an argument the process-wide registry is used.
 */
#include "game/screens/meta/calibration/RegisterCalibrationComponents.h"

#include "game/screens/meta/calibration/PopupCalibration.h"
#include "game/screens/meta/wheel/MetaPanelFields.h"

namespace game {

void RegisterCalibrationComponents() {
    RegisterCalibrationComponents(engine::PrefabRegistry::Global());
}

void RegisterCalibrationComponents(engine::PrefabRegistry& r) {
    r.Register<PopupCalibration>("PopupCalibration", meta::ReadPanelFields);
}

} // namespace game
