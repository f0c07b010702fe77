/*
 * Makes the two wheel popups available by name, both with the same field reader; the overload
 * without arguments forwards to the other with the global registry.
 */
#include "game/screens/meta/wheel/RegisterWheelComponents.h"

#include "game/screens/meta/wheel/MetaPanelFields.h"
#include "game/screens/meta/wheel/PopupLuckyWheel.h"
#include "game/screens/meta/wheel/PopupLuckyWheelReward.h"

namespace game {

void RegisterWheelComponents() {
    RegisterWheelComponents(engine::PrefabRegistry::Global());
}

void RegisterWheelComponents(engine::PrefabRegistry& r) {
    r.Register<PopupLuckyWheel>("PopupLuckyWheel", meta::ReadPanelFields);
    r.Register<PopupLuckyWheelReward>("PopupLuckyWheelReward", meta::ReadPanelFields);
}

} // namespace game
