/*
 * Ties two component classes to the type names under which they are registered; the overload
 * without arguments forwards to the other one with the global registry.
 */
#include "game/screens/meta/dailyreward/RegisterDailyRewardComponents.h"

#include "game/screens/meta/dailyreward/DailyRewardItem.h"
#include "game/screens/meta/dailyreward/PopupDailyReward.h"
#include "game/ui/PrefabEnum.h"
#include "game/ui/UIPanelFields.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/prefab/PrefabRegistry.h"

namespace game {
void RegisterDailyRewardComponents() {
    RegisterDailyRewardComponents(engine::PrefabRegistry::Global());
}

void RegisterDailyRewardComponents(engine::PrefabRegistry& r) {
    // Only the popup is given ReadPanelFields; the tile is registered by name alone.
    r.Register<PopupDailyReward>("PopupDailyReward", ReadPanelFields);
    r.Register<DailyRewardItem>("DailyRewardItem");
}

} // namespace game
