/*
 * Makes the match panels buildable from their templates by giving the prefab registry a field
 * reader for each component class. RegisterPanel serves the panels that need just the shared panel
 * settings; a type with template fields of its own brings its own reader. The match hooks are
 * installed once the types are known to the registry.
 */
#include "game/gameplay/panels/RegisterMatchPanelComponents.h"

#include "game/gameplay/panels/HeartRow.h"
#include "game/gameplay/panels/LoseScreen.h"
#include "game/gameplay/panels/PlayScreen.h"
#include "game/gameplay/panels/PopupPause.h"
#include "game/gameplay/panels/PopupStart.h"
#include "game/gameplay/panels/WinScreen.h"
#include "game/ui/PrefabEnum.h"
#include "game/ui/UIPanelFields.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/prefab/PrefabRegistry.h"

namespace game {

namespace {

// The panel base's template settings, shared by every panel.
template <class T> void RegisterPanel(engine::PrefabRegistry& r, const char* name) {
    r.Register<T>(name, [](T& c, const engine::PrefabFields& f) { ReadPanelFields(c, f); });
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
        // The shared settings have to be read here as well, since this reader stands in for the
        // one RegisterPanel would give.
        ReadPanelFields(c, f);
        f.Read("duration", c.duration);
    });
    r.Register<HeartRow>("HeartRow", [](HeartRow& c, const engine::PrefabFields& f) {
        f.Read("fullColor", c.fullColor);
        f.Read("emptyColor", c.emptyColor);
    });
    InstallMatchHooks();
}

} // namespace game
