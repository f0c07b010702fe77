/*
 * Ties the template name of the story screen to its class and authored fields, and sets the route
 * that brings a match back to it.
 */
#include "game/screens/story/RegisterStoryComponents.h"

#include "game/gameplay/panels/MenuRoutes.h"
#include "game/screens/story/StoryModeScreen.h"
#include "game/ui/UIPanelFields.h"

#include "engine/ui/prefab/PrefabRegistry.h"

namespace game {

void RegisterStoryComponents() {
    RegisterStoryComponents(engine::PrefabRegistry::Global());
}

void RegisterStoryComponents(engine::PrefabRegistry& r) {
    r.Register<StoryModeScreen>("StoryModeScreen", [](StoryModeScreen& c, const engine::PrefabFields& f) {
        ReadPanelFields(c, f);
        // LoadData uses the Difficult value as the index into diffColors, so this order must
        // follow that enum.
        f.Read("diffEasyColor", c.diffColors[0]);
        f.Read("diffNormalColor", c.diffColors[1]);
        f.Read("diffHardColor", c.diffColors[2]);
    });
    MenuRoutes::Current().showStoryMode = [] { StoryModeScreen::Show(); };
}

} // namespace game
