// Draws the meta popups over a stand-in screen, headless, into PNGs:
//   game_meta_preview ASSETS_DIR OUT_PREFIX  →  OUT_PREFIX-wheel.png, -spin.png, -reward.png,
//   -countdown.png, -lives.png, -settings.png, -rate.png

#include "game/content/ConfigManager.h"
#include "game/progress/GameManager.h"
#include "game/screens/meta/lives/PopupBuyLife.h"
#include "game/screens/meta/lives/RegisterLivesComponents.h"
#include "game/screens/meta/settings/PopupRate.h"
#include "game/screens/meta/settings/PopupSetting.h"
#include "game/screens/meta/settings/RegisterSettingsComponents.h"
#include "game/screens/meta/wheel/PopupLuckyWheel.h"
#include "game/screens/meta/wheel/PopupLuckyWheelReward.h"
#include "game/screens/meta/wheel/RegisterWheelComponents.h"
#include "game/ui/GUIManager.h"
#include "game/ui/RegisterUiComponents.h"

#include "engine/app/Application.h"
#include "engine/backend/sdl/video/SdlApplication.h"
#include "engine/backend/sdl/video/SdlBackend.h"
#include "engine/base/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SimulatedClocks.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

bool Shot(engine::SdlBackend& sdl, const std::string& path) {
    std::string error;
    if (!sdl.Video().Screenshot(path, error)) {
        engine::Log::Error("preview: " + error);
        return false;
    }
    return true;
}

void Backdrop(engine::World& world, game::GUIManager& gui) {
    engine::GameObject& screen =
        engine::CreateUiObject(world, "Backdrop", gui.LayerScreen.Get(), engine::UiPlacement::Fill());
    auto& back = screen.AddComponent<engine::Image>();
    back.SetColor(engine::Color::Hex(0x1a0f2e));
    back.gradient = {engine::Gradient::Direction::Vertical, engine::Color::Hex(0x3b2770)};
    engine::GameObject& title = engine::CreateUiObject(
        world, "Title", &screen.GetTransform(), engine::UiPlacement::At({0.5f, 1}, {0, -140}, {500, 90}));
    auto& text = title.AddComponent<engine::Text>();
    text.SetText("LANEFIRE");
    text.font = engine::Text::BoldFont;
    text.fontSize = 70;
    text.SetColor(engine::Color::Hex(0xffb347));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: game_meta_preview ASSETS_DIR OUT_PREFIX\n");
        return 2;
    }
    const std::string assets = argv[1];
    const std::string out = argv[2];
    std::string dataDir = (std::filesystem::temp_directory_path() / "lanefire-meta-preview-XXXXXX").string();
    if (!::mkdtemp(dataDir.data())) {
        std::perror("preview: mkdtemp");
        return 1;
    }
    engine::SimulatedTimeline timeline(std::chrono::system_clock::now());
    engine::Platform::Install(engine::Platform::CreateHeadless(dataDir, timeline));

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
    const auto run = [&](int frames) {
        timeline.Advance(frames / 60.0);
        app.Run(frames);
    };

    game::RegisterUiComponents();
    game::RegisterWheelComponents();
    game::RegisterLivesComponents();
    game::RegisterSettingsComponents();
    world.CreateObject("Catalogue").AddComponent<game::ConfigManager>();
    game::GameManager& manager = world.CreateObject("Progress").AddComponent<game::GameManager>();
    manager.SetEnabled(false);
    manager.Data.emplace();
    manager.Data->Gold = 3250;
    game::GUIManager* gui = game::Singleton<game::GUIManager>::Instance();
    gui->Init();
    if (std::string problems = gui->LoadTemplates(assets); !problems.empty()) {
        std::fprintf(stderr, "%s\n", problems.c_str());
    }
    Backdrop(world, *gui);

    game::PopupLuckyWheel::Show(false);
    auto* wheel = dynamic_cast<game::PopupLuckyWheel*>(gui->GetPanel(game::UI_PANEL::PopupLuckyWheel));
    if (!wheel) {
        return 1;
    }
    // The draws of this spin: slot 1 (5000 gold), three turns.
    int draw = 0;
    wheel->randomRange = [&draw](int lo, int) { return draw++ == 0 ? 5 : lo; };
    run(30);
    bool ok = Shot(sdl, out + "-wheel.png");
    wheel->ButtonFree();
    run(100);
    ok = Shot(sdl, out + "-spin.png") && ok;
    run(110);
    ok = Shot(sdl, out + "-reward.png") && ok;
    if (auto* reward = gui->GetPanel(game::UI_PANEL::PopupLuckyWheelReward)) {
        reward->Close();
    }
    run(60);
    ok = Shot(sdl, out + "-countdown.png") && ok;
    wheel->Close();
    run(20);

    game::PopupBuyLife::Show();
    run(30);
    ok = Shot(sdl, out + "-lives.png") && ok;
    gui->GetPanel(game::UI_PANEL::PopupBuyLife)->Close();
    run(20);

    manager.Data->Music = 0.65f;
    manager.Data->Sound = 0.3f;
    manager.Data->Haptic = false;
    game::PopupSetting::Show();
    run(30);
    ok = Shot(sdl, out + "-settings.png") && ok;
    gui->GetPanel(game::UI_PANEL::PopupSetting)->Close();
    run(20);

    game::PopupRate::Show();
    if (auto* rate = dynamic_cast<game::PopupRate*>(gui->GetPanel(game::UI_PANEL::PopupRate))) {
        rate->OnClickRate(2);
    }
    run(30);
    ok = Shot(sdl, out + "-rate.png") && ok;

    engine::Platform::Install(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    return ok ? 0 : 1;
}
