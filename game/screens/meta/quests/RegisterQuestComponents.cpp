#include "game/screens/meta/quests/RegisterQuestComponents.h"

#include "game/screens/meta/quests/DailyQuestItem.h"
#include "game/screens/meta/quests/PopupDailyQuest.h"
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

void RegisterQuestComponents() {
    RegisterQuestComponents(engine::PrefabRegistry::Global());
}

void RegisterQuestComponents(engine::PrefabRegistry& r) {
    r.Register<PopupDailyQuest>("PopupDailyQuest", ReadPanel);
    r.Register<DailyQuestItem>("DailyQuestItem", [](DailyQuestItem& c, const engine::PrefabFields& f) {
        f.Read("claimedColor", c.claimedColor);
    });
}

} // namespace game
