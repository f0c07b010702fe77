#include "game/gameplay/panels/RegisterMatchPanelComponents.h"

#include "game/gameplay/panels/HeartRow.h"
#include "game/gameplay/panels/LoseScreen.h"
#include "game/gameplay/panels/PlayScreen.h"
#include "game/gameplay/panels/PopupPause.h"
#include "game/gameplay/panels/PopupStart.h"
#include "game/gameplay/panels/WinScreen.h"
#include "game/ui/PrefabEnum.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/prefab/PrefabRegistry.h"

namespace game {

namespace {

// The panel base's template settings, shared by every panel.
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

template <class T> void RegisterPanel(engine::PrefabRegistry& r, const char* name) {
    r.Register<T>(name, [](T& c, const engine::PrefabFields& f) { ReadPanel(c, f); });
}

} // namespace

void RegisterMatchPanelComponents() {
    RegisterMatchPanelComponents(engine::PrefabRegistry::Global());
}

void RegisterMatchPanelComponents(engine::PrefabRegistry& r) {
    RegisterPanel<PlayScreen>(r, "PlayScreen");
    RegisterPanel<WinScreen>(r, "WinScreen");
    RegisterPanel<LoseScreen>(r, "LoseScreen");
    RegisterPanel<PopupPause>(r, "PopupPause");
    r.Register<PopupStart>("PopupStart", [](PopupStart& c, const engine::PrefabFields& f) {
        ReadPanel(c, f);
        f.Read("duration", c.duration);
    });
    r.Register<HeartRow>("HeartRow", [](HeartRow& c, const engine::PrefabFields& f) {
        f.Read("fullColor", c.fullColor);
        f.Read("emptyColor", c.emptyColor);
    });
    InstallMatchHooks();
}

} // namespace game
