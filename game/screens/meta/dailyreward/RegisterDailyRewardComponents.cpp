#include "game/screens/meta/dailyreward/RegisterDailyRewardComponents.h"

#include "game/screens/meta/dailyreward/DailyRewardItem.h"
#include "game/screens/meta/dailyreward/PopupDailyReward.h"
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

void RegisterDailyRewardComponents() {
    RegisterDailyRewardComponents(engine::PrefabRegistry::Global());
}

void RegisterDailyRewardComponents(engine::PrefabRegistry& r) {
    r.Register<PopupDailyReward>("PopupDailyReward", ReadPanel);
    r.Register<DailyRewardItem>("DailyRewardItem");
}

} // namespace game
