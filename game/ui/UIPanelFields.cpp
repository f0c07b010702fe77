/*
 * Copies a panel's transition settings, its two references and its close sound flag from prefab
 * fields, taking the transition kinds by member name instead of by number.
 */
#include "game/ui/UIPanelFields.h"

#include "game/ui/PrefabEnum.h"
#include "game/ui/UIPanel.h"

#include "engine/ui/CanvasGroup.h"

namespace game {

void ReadPanelFields(UIPanel& c, const engine::PrefabFields& f) {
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

} // namespace game
