// Draws the notice popup over a plain screen, then the loading overlay, headless, into PNGs.
//   game_ui_preview ASSETS_DIR OUT_PREFIX   →   OUT_PREFIX-warning.png, OUT_PREFIX-loading.png

#include "game/ui/GUIManager.h"
#include "game/ui/PopupWarning.h"
#include "game/ui/RegisterUiComponents.h"

#include "engine/app/Application.h"
#include "engine/backend/sdl/video/SdlApplication.h"
#include "engine/backend/sdl/video/SdlBackend.h"
#include "engine/backend/sdl/video/SdlBitmapLoader.h"
#include "engine/base/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/prefab/PrefabRegistry.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: game_ui_preview ASSETS_DIR OUT_PREFIX\n");
        return 2;
    }
    const std::string assets = argv[1];
    const std::string out = argv[2];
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

    engine::SetPrefabBitmapLoader(
        [](const std::string& path, std::string& e) { return engine::LoadBitmapFile(path, e); });
    game::RegisterUiComponents();
    game::GUIManager* gui = game::Singleton<game::GUIManager>::Instance();
    gui->Init();
    if (std::string problems = gui->LoadTemplates(assets); !problems.empty()) {
        std::fprintf(stderr, "%s\n", problems.c_str());
        return 1;
    }
    // A stand-in screen behind the popup.
    engine::GameObject& screen =
        engine::CreateUiObject(world, "Backdrop", gui->LayerScreen.Get(), engine::UiPlacement::Fill());
    auto& back = screen.AddComponent<engine::Image>();
    back.SetColor(engine::Color::Hex(0x1a0f2e));
    back.gradient = {engine::Gradient::Direction::Vertical, engine::Color::Hex(0x3b2770)};
    engine::GameObject& title = engine::CreateUiObject(
        world, "Title", &screen.GetTransform(), engine::UiPlacement::At({0.5f, 1}, {0, -140}, {500, 90}));
    auto& text = title.AddComponent<engine::Text>();
    text.SetText("Main menu");
    text.font = engine::Text::BoldFont;
    text.fontSize = 54;
    text.SetColor(engine::Color::Hex(0xffb347));

    game::PopupWarning::Show("Coming soon", 2);
    app.Run(30);
    if (!sdl.Video().Screenshot(out + "-warning.png", error)) {
        engine::Log::Error("preview: " + error);
        return 1;
    }
    gui->StartLoading();
    app.Run(70);
    if (!sdl.Video().Screenshot(out + "-loading.png", error)) {
        engine::Log::Error("preview: " + error);
        return 1;
    }
    return 0;
}
