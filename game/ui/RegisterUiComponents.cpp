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
    r.Register<PopupWarning>("PopupWarning", [](PopupWarning& c, const engine::PrefabFields& f) {
        ReadPanelFields(c, f);
        f.ReadRef("MessageText", c.MessageText);
    });
    r.Register<UIProgressBar>("UIProgressBar", [](UIProgressBar& c, const engine::PrefabFields& f) {
        f.ReadRef("ProgressLb", c.ProgressLb);
        f.ReadRef("FG", c.FG);
        f.ReadRef("BG", c.BG);
        f.ReadRef("Thumb", c.Thumb);
        f.Read("value", c.value);
        f.Read("Sliced", c.Sliced);
    });
    r.Register<UILabel>("UILabel", [](UILabel& c, const engine::PrefabFields& f) {
        f.ReadRef("plainText", c.plainText);
        f.ReadRef("meshText", c.meshText);
    });
    r.Register<UISprite>("UISprite",
                         [](UISprite& c, const engine::PrefabFields& f) { f.ReadRef("image", c.image); });
    r.Register<UIToggle>("UIToggle", [](UIToggle& c, const engine::PrefabFields& f) {
        if (const nlohmann::json* list = f.Raw("toggleObj")) {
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
    r.Register<UITypeWriter>("UITypeWriter", [](UITypeWriter& c, const engine::PrefabFields& f) {
        f.Read("AutoStart", c.AutoStart);
        f.Read("Content", c.Content);
        f.Read("Duration", c.Duration);
        f.ReadRef("Label", c.Label);
    });
    r.Register<UILoading>("UILoading", [](UILoading& c, const engine::PrefabFields& f) {
        f.ReadRef("Root", c.Root);
        f.ReadRef("LoadingBG", c.LoadingBG);
        f.ReadRef("txt", c.txt);
        f.ReadRef("img", c.img);
    });
    r.Register<UIItem>("UIItem", [](UIItem& c, const engine::PrefabFields& f) {
        f.ReadRef("ItemIcon", c.ItemIcon);
        f.ReadRef("QuantityLb", c.QuantityLb);
        f.ReadRef("Interaction", c.Interaction);
        f.Read("CodeName", c.CodeName);
        f.Read("ItemIndex", c.ItemIndex);
        f.Read("PixelPerfect", c.PixelPerfect);
    });
    r.Register<UIFollowWorld>("UIFollowWorld", [](UIFollowWorld& c, const engine::PrefabFields& f) {
        f.ReadRef("target", c.target);
        f.ReadRef("nameLb", c.nameLb);
    });
}

} // namespace game
