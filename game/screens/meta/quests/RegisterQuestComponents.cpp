/*
 * Ties the prefab names of the quest popup and its row to their classes, with the overload without
 * arguments passing the global registry on to the other.
 */
#include "game/screens/meta/quests/RegisterQuestComponents.h"

#include "game/screens/meta/quests/DailyQuestItem.h"
#include "game/screens/meta/quests/PopupDailyQuest.h"
#include "game/ui/PrefabEnum.h"
#include "game/ui/UIPanelFields.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/prefab/PrefabRegistry.h"

namespace game {
void RegisterQuestComponents() {
    RegisterQuestComponents(engine::PrefabRegistry::Global());
}

void RegisterQuestComponents(engine::PrefabRegistry& r) {
    r.Register<PopupDailyQuest>("PopupDailyQuest", ReadPanelFields);
    r.Register<DailyQuestItem>("DailyQuestItem", [](DailyQuestItem& c, const engine::PrefabFields& f) {
        // The one row field a template can set here; the ListBG colours stay as the class gives
        // them.
        f.Read("claimedColor", c.claimedColor);
    });
}

} // namespace game
