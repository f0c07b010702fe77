/*
 * Ties component type names used in prefabs to the code that fills each component from its fields.
 * The overload without a parameter passes the process-wide registry to the other one, which does
 * all the registering. Types with a plain field list use the generic reader, while a popup and a
 * toggle supply their own.
 */
#include "game/ui/RegisterUiComponents.h"

#include "game/ui/PopupWarning.h"
#include "game/ui/PrefabEnum.h"
#include "game/ui/UIFollowWorld.h"
#include "game/ui/UIItem.h"
#include "game/ui/UILabel.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIPanelFields.h"
#include "game/ui/UIProgressBar.h"
#include "game/ui/UISprite.h"
#include "game/ui/UIToggle.h"
#include "game/ui/UITypeWriter.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/prefab/PrefabRegistry.h"

namespace game {

void RegisterUiComponents() {
    RegisterUiComponents(engine::PrefabRegistry::Global());
}

void RegisterUiComponents(engine::PrefabRegistry& r) {
    // Two readers run on the same component: the settings shared by panels first, then the fields
    // of PopupWarning.
    r.Register<PopupWarning>("PopupWarning", [](PopupWarning& c, const engine::PrefabFields& f) {
        ReadPanelFields(c, f);
        engine::ReadPrefabFields(c, f);
    });
    r.Register<UIProgressBar>("UIProgressBar", engine::ReadPrefabFields<UIProgressBar>);
    r.Register<UILabel>("UILabel", engine::ReadPrefabFields<UILabel>);
    r.Register<UISprite>("UISprite", engine::ReadPrefabFields<UISprite>);
    r.Register<UIToggle>("UIToggle", [](UIToggle& c, const engine::PrefabFields& f) {
        if (const nlohmann::json* list = f.Raw("toggleObj")) {
            // A given list replaces the paths already held; without the key they stay. Reading
            // stops at the first entry that is not a string, so ["A", 3, "B"] adds only "A" before
            // Fail is called.
            c.toggleObjPaths.clear();
            bool ok = list->is_array();
            for (std::size_t i = 0; ok && i < list->size(); ++i) {
                ok = (*list)[i].is_string();
                if (ok) {
                    c.toggleObjPaths.push_back((*list)[i].get<std::string>());
                }
            }
            if (!ok) {
                f.Fail("toggleObj", "is not a list of object paths");
            }
        }
    });
    r.Register<UIToggleGroup>("UIToggleGroup");
    r.Register<UITypeWriter>("UITypeWriter", engine::ReadPrefabFields<UITypeWriter>);
    r.Register<UILoading>("UILoading", engine::ReadPrefabFields<UILoading>);
    r.Register<UIItem>("UIItem", engine::ReadPrefabFields<UIItem>);
    r.Register<UIFollowWorld>("UIFollowWorld", engine::ReadPrefabFields<UIFollowWorld>);
}

} // namespace game
