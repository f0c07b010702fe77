// Draws the dating screen and the date popup headless, into PNGs:
//   dating_preview ASSETS_DIR OUT_PREFIX  →  OUT_PREFIX-screen-locked.png, -screen-unlocked.png,
//                                            -screen-next.png, -popup-locked.png, -popup-earned.png

#include "game/content/CatalogueLoader.h"
#include "game/content/ConfigManager.h"
#include "game/core/Context.h"
#include "game/gameplay/RegisterGameplayComponents.h"
#include "game/progress/GameManager.h"
#include "game/screens/dating/DateScreen.h"
#include "game/screens/dating/PopupDate.h"
#include "game/screens/dating/RegisterDatingComponents.h"
#include "game/ui/GUIManager.h"
#include "game/ui/RegisterUiComponents.h"

#include "engine/app/Application.h"
#include "engine/backend/sdl/video/SdlApplication.h"
#include "engine/backend/sdl/video/SdlBackend.h"
#include "engine/backend/sdl/video/SdlBitmapLoader.h"
#include "engine/base/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SimulatedClocks.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/prefab/PrefabRegistry.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    using namespace game;
    if (argc != 3) {
        std::fprintf(stderr, "usage: dating_preview ASSETS_DIR OUT_PREFIX\n");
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
    RegisterGameplayComponents();
    RegisterDatingComponents();
    world.CreateObject("Catalogue").AddComponent<ConfigManager>(std::move(*catalogue.catalogue));
    GameManager& manager = world.CreateObject("Progress").AddComponent<GameManager>();
    manager.SetEnabled(false);
    GameData& data = manager.Data.emplace();

    GUIManager* gui = Singleton<GUIManager>::Instance();
    gui->Init();
    // Only this program's panels are registered; the other templates' complaints are expected.
    std::istringstream problems(gui->LoadTemplates(assets));
    for (std::string line; std::getline(problems, line);) {
        if (line.find("Date") != std::string::npos) {
            std::fprintf(stderr, "%s\n", line.c_str());
        }
    }

    // The first datable character, both outfits still to earn.
    CharacterData& first = data.GetCharData(Vexa_Character::Marlo);
    first.Progress1 = 4;
    first.Progress2 = 2;
    DateScreen::Show(nullptr);
    app.Run(40);
    shot("screen-locked");

    // Both earned, the NORMAL outfit worn.
    first.Progress1 = 5;
    first.Progress2 = 7;
    if (DateScreen* screen = DateScreen::Instance.Get()) {
        screen->SelectOutfit1();
        app.Run(10);
        shot("screen-unlocked");
        screen->Next();
        app.Run(10);
        shot("screen-next");
    }

    // A stand-in win screen behind the popups.
    engine::GameObject& backdrop =
        engine::CreateUiObject(world, "Backdrop", gui->LayerScreen.Get(), engine::UiPlacement::Fill());
    auto& back = backdrop.AddComponent<engine::Image>();
    back.SetColor(engine::Color::Hex(0x1a0f2e));
    back.gradient = {engine::Gradient::Direction::Vertical, engine::Color::Hex(0x3b2770)};

    // The second HARD win of Juniper: three to go.
    data.GetCharData(Vexa_Character::Juniper).Progress2 = 2;
    Context::selectedDiff = Difficult::HARD;
    PopupDate::Show(Vexa_Character::Juniper, 2);
    app.Run(40);
    shot("popup-locked");
    if (PopupDate* popup = PopupDate::Instance.Get()) {
        popup->CloseButton->onClick.Invoke();
    }
    app.Run(30);

    // The fifth NORMAL win of Juniper: the outfit is earned.
    data.GetCharData(Vexa_Character::Juniper).Progress1 = 5;
    Context::selectedDiff = Difficult::NORMAL;
    PopupDate::Show(Vexa_Character::Juniper, 1);
    app.Run(40);
    shot("popup-earned");

    engine::Platform::Install(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return 0;
}
