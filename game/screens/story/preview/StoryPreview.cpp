// Draws the story mode screen headless into PNGs: an open week with a best score and the top grade,
// a locked week, the week with the longest song list, and the open week at each of the seven
// grades:
//   story_preview ASSETS_DIR OUT_PREFIX  →  OUT_PREFIX-open.png, -locked.png, -four-songs.png,
//                                          -grade0.png … -grade6.png

#include "game/content/ConfigManager.h"
#include "game/gameplay/RegisterGameplayComponents.h"
#include "game/gameplay/panels/RegisterMatchPanelComponents.h"
#include "game/preview/PreviewHarness.h"
#include "game/progress/GameData.h"
#include "game/screens/story/RegisterStoryComponents.h"
#include "game/screens/story/StoryModeScreen.h"
#include "game/ui/GUIManager.h"
#include "game/ui/tweener/RegisterTweenerComponents.h"

#include "engine/app/Application.h"

#include <cstddef>
#include <string>

int main(int argc, char** argv) {
    using namespace game;
    PreviewHarness preview(argc, argv, "story_preview");
    if (!preview.Ok()) {
        return preview.ExitCode();
    }
    engine::Application& app = preview.App();
    RegisterTweenerComponents();
    RegisterGameplayComponents();
    RegisterMatchPanelComponents();
    RegisterStoryComponents();
    const ConfigManager* catalogue = preview.AddCatalogue();
    if (!catalogue) {
        return preview.ExitCode();
    }
    const std::size_t songs = catalogue->Songs.size();
    GameData& data = preview.AddRecord();
    data.ListUnlockSong.assign(songs, false);
    data.ListUnlockSong[0] = true;
    data.ListUnlockSong[static_cast<std::size_t>(Vexa_Song::PinwheelPanic)] = true;
    for (auto* list :
         {&data.ListScoreStoryEasy, &data.ListScoreStoryNormal, &data.ListScoreStoryHard,
          &data.ListPerfectStoryEasy, &data.ListPerfectStoryNormal, &data.ListPerfectStoryHard}) {
        list->assign(songs, 0);
    }
    data.ListScoreStoryHard[0] = 148250;
    data.ListPerfectStoryHard[0] = 6;

    // Only this screen's own template matters here; the menus' panels are not registered.
    GUIManager& gui = preview.LoadPanels({"StoryModeScreen"});

    StoryModeScreen::Show();
    auto* screen = dynamic_cast<StoryModeScreen*>(gui.GetPanel(UI_PANEL::StoryModeScreen));
    if (!screen) {
        return 1;
    }
    screen->selectedDiff = Difficult::HARD;
    screen->LoadData();
    app.Run(40);
    preview.Shot("open");

    screen->selectedWeek = 6;
    screen->selectedDiff = Difficult::EASY;
    screen->LoadData();
    app.Run(10);
    preview.Shot("locked");

    screen->selectedWeek = 17; // the longest song list
    screen->LoadData();
    app.Run(2);
    preview.Shot("four-songs");

    screen->selectedWeek = 0;
    screen->selectedDiff = Difficult::NORMAL;
    for (int g = 0; g < StoryModeScreen::GradeCount; ++g) {
        data.ListPerfectStoryNormal[0] = g;
        data.ListScoreStoryNormal[0] = g * 21000;
        screen->LoadData();
        app.Run(2);
        preview.Shot("grade" + std::to_string(g));
    }
    return preview.ExitCode();
}
