// Draws the story mode screen headless into PNGs: an open week with a best score and the top grade,
// a locked week, the week with the longest song list, and the open week at each of the seven
// grades:
//   story_preview ASSETS_DIR OUT_PREFIX  →  OUT_PREFIX-open.png, -locked.png, -four-songs.png,
//                                          -grade0.png … -grade6.png

#include "game/content/CatalogueLoader.h"
#include "game/content/ConfigManager.h"
#include "game/gameplay/RegisterGameplayComponents.h"
#include "game/gameplay/panels/RegisterMatchPanelComponents.h"
#include "game/progress/GameManager.h"
#include "game/screens/story/RegisterStoryComponents.h"
#include "game/screens/story/StoryModeScreen.h"
#include "game/ui/GUIManager.h"
#include "game/ui/RegisterUiComponents.h"
#include "game/ui/tweener/RegisterTweenerComponents.h"

#include "engine/app/Application.h"
#include "engine/backend/sdl/video/SdlApplication.h"
#include "engine/backend/sdl/video/SdlBackend.h"
#include "engine/backend/sdl/video/SdlBitmapLoader.h"
#include "engine/base/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SimulatedClocks.h"
#include "engine/ui/prefab/PrefabRegistry.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    using namespace game;
    if (argc != 3) {
        std::fprintf(stderr, "usage: story_preview ASSETS_DIR OUT_PREFIX\n");
        return 2;
    }
    const std::string assets = argv[1];
    const std::string out = argv[2];
    CatalogueLoadResult catalogue = LoadCatalogue(assets);
    if (!catalogue) {
        std::fprintf(stderr, "%s\n", catalogue.error.c_str());
        return 1;
    }
    engine::SimulatedTimeline timeline(std::chrono::system_clock::now());
    std::string scratch = (std::filesystem::temp_directory_path() / "lanefire-preview-XXXXXX").string();
    if (!::mkdtemp(scratch.data())) {
        return 1;
    }
    engine::Platform::Install(engine::Platform::CreateHeadless(scratch, timeline));

    engine::SdlVideoOptions options;
    options.headless = true;
    std::string error;
    engine::SdlApp made = engine::CreateSdlApplication(options, error);
    if (!made) {
        engine::Log::Error("preview: " + error);
        return 1;
    }
    engine::Application& app = *made.app;
    engine::SdlBackend& sdl = *made.sdl;
    engine::World& world = app.GetWorld();
    auto shot = [&](const std::string& name) {
        if (!sdl.Video().Screenshot(out + "-" + name + ".png", error)) {
            engine::Log::Error("preview: " + error);
            std::exit(1);
        }
    };

    engine::SetPrefabBitmapLoader(
        [](const std::string& path, std::string& e) { return engine::LoadBitmapFile(path, e); });
    RegisterUiComponents();
    RegisterTweenerComponents();
    RegisterGameplayComponents();
    RegisterMatchPanelComponents();
    RegisterStoryComponents();
    const std::size_t songs = catalogue.catalogue->Songs.size();
    world.CreateObject("Catalogue").AddComponent<ConfigManager>(std::move(*catalogue.catalogue));
    GameManager& manager = world.CreateObject("Progress").AddComponent<GameManager>();
    manager.SetEnabled(false);
    GameData& data = manager.Data.emplace();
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

    GUIManager* gui = Singleton<GUIManager>::Instance();
    gui->Init();
    // Only this screen's own template matters here; the menus' panels are not registered.
    std::istringstream problems(gui->LoadTemplates(assets));
    for (std::string line; std::getline(problems, line);) {
        if (line.find("StoryModeScreen") != std::string::npos) {
            std::fprintf(stderr, "%s\n", line.c_str());
        }
    }

    StoryModeScreen::Show();
    auto* screen = dynamic_cast<StoryModeScreen*>(gui->GetPanel(UI_PANEL::StoryModeScreen));
    if (!screen) {
        return 1;
    }
    screen->selectedDiff = Difficult::HARD;
    screen->LoadData();
    app.Run(40);
    shot("open");

    screen->selectedWeek = 6;
    screen->selectedDiff = Difficult::EASY;
    screen->LoadData();
    app.Run(10);
    shot("locked");

    screen->selectedWeek = 17; // the longest song list
    screen->LoadData();
    app.Run(2);
    shot("four-songs");

    screen->selectedWeek = 0;
    screen->selectedDiff = Difficult::NORMAL;
    for (int g = 0; g < StoryModeScreen::GradeCount; ++g) {
        data.ListPerfectStoryNormal[0] = g;
        data.ListScoreStoryNormal[0] = g * 21000;
        screen->LoadData();
        app.Run(2);
        shot("grade" + std::to_string(g));
    }
    engine::Platform::Install(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return 0;
}
