/*
 * Stands up a headless application for the preview programs and fills its world on request. The
 * constructor works in a fixed order (arguments, scratch folder, platform, application, bitmap
 * loader, UI components) and returns at the first failure with exitCode set, so a program must
 * check Ok() before touching the world. Nothing resets exitCode, so a failure in a later step
 * still decides what main returns.
 */
#include "game/preview/PreviewHarness.h"

#include "game/content/CatalogueLoader.h"
#include "game/content/ConfigManager.h"
#include "game/progress/GameManager.h"
#include "game/ui/GUIManager.h"
#include "game/ui/RegisterUiComponents.h"

#include "engine/backend/sdl/video/SdlBackend.h"
#include "engine/backend/sdl/video/SdlBitmapLoader.h"
#include "engine/base/Log.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/prefab/PrefabRegistry.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace game {

PreviewHarness::PreviewHarness(int argc, char** argv, const char* program)
    : timeline(std::chrono::system_clock::now()) {
    // The program's own name counts as one, so 3 means exactly two arguments.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ASSETS_DIR OUT_PREFIX\n", program);
        exitCode = 2;
        return;
    }
    assets = argv[1];
    out = argv[2];
    // mkdtemp overwrites the six X's in place, which is why the path is a mutable string;
    // afterwards it holds the real folder name.
    std::string folder = (std::filesystem::temp_directory_path() / "lanefire-preview-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        std::perror("preview: mkdtemp");
        exitCode = 1;
        return;
    }
    // Set only once the folder exists: the destructor reads a non-empty scratch as the sign that
    // there is something to undo.
    scratch = folder;
    engine::Platform::Install(engine::Platform::CreateHeadless(scratch, timeline));

    engine::SdlVideoOptions options;
    options.headless = true;
    std::string error;
    made = engine::CreateSdlApplication(options, error);
    // Returning here still leads to a full clean-up, because the constructor ends normally and the
    // destructor will run with scratch set.
    if (!made) {
        engine::Log::Error("preview: " + error);
        exitCode = 1;
        return;
    }
    // The lambda captures nothing, so it does not depend on this harness staying alive.
    engine::SetPrefabBitmapLoader(
        [](const std::string& path, std::string& e) { return engine::LoadBitmapFile(path, e); });
    RegisterUiComponents();
}

// The body runs before the members are destroyed, so the timeline handed to the platform still
// exists while the platform is uninstalled.
PreviewHarness::~PreviewHarness() {
    if (!scratch.empty()) {
        engine::Platform::Install(nullptr);
        // The error_code overload reports a failed removal instead of throwing; an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }
}

// Dereferences made.app unchecked, so it needs a constructor that succeeded.
engine::World& PreviewHarness::World() {
    return made.app->GetWorld();
}

ConfigManager* PreviewHarness::AddCatalogue(bool load) {
    engine::GameObject& holder = World().CreateObject("Catalogue");
    if (!load) {
        return &holder.AddComponent<ConfigManager>();
    }
    CatalogueLoadResult catalogue = LoadCatalogue(assets);
    if (!catalogue) {
        std::fprintf(stderr, "%s\n", catalogue.error.c_str());
        exitCode = 1;
        return nullptr;
    }
    return &holder.AddComponent<ConfigManager>(std::move(*catalogue.catalogue));
}

// The returned reference points into the manager's Data, so it lasts only until that record is
// replaced or the manager is destroyed.
GameData& PreviewHarness::AddRecord() {
    GameManager& manager = World().CreateObject("Progress").AddComponent<GameManager>();
    manager.SetEnabled(false); // the record the program fills stands in for the start-up's
    return manager.Data.emplace();
}

GUIManager& PreviewHarness::LoadPanels(std::initializer_list<std::string_view> only) {
    GUIManager* gui = Singleton<GUIManager>::Instance();
    gui->Init();
    // LoadTemplates returns its problems as text, one to a line; an empty text skips the loop.
    // Problems are only printed and leave exitCode alone.
    std::istringstream problems(gui->LoadTemplates(assets));
    for (std::string line; std::getline(problems, line);) {
        bool shown = only.size() == 0;
        for (std::string_view name : only) {
            // This is a substring match, so a name such as "Shop" also lets through a line that
            // mentions "ShopItem".
            shown = shown || line.find(name) != std::string::npos;
        }
        if (shown) {
            std::fprintf(stderr, "%s\n", line.c_str());
        }
    }
    return *gui;
}

// Does not call Init() itself, so the GUI manager's LayerScreen must already be set up, as after
// LoadPanels.
engine::GameObject& PreviewHarness::AddBackdrop(std::string_view title, int titleSize) {
    GUIManager* gui = Singleton<GUIManager>::Instance();
    engine::GameObject& screen =
        engine::CreateUiObject(World(), "Backdrop", gui->LayerScreen.Get(), engine::UiPlacement::Fill());
    auto& back = screen.AddComponent<engine::Image>();
    back.SetColor(engine::Color::Hex(0x1a0f2e));
    back.gradient = {engine::Gradient::Direction::Vertical, engine::Color::Hex(0x3b2770)};
    if (!title.empty()) {
        engine::GameObject& label =
            engine::CreateUiObject(World(), "Title", &screen.GetTransform(),
                                   engine::UiPlacement::At({0.5f, 1}, {0, -140}, {500, 90}));
        auto& text = label.AddComponent<engine::Text>();
        text.SetText(std::string(title));
        text.font = engine::Text::BoldFont;
        text.fontSize = titleSize;
        text.SetColor(engine::Color::Hex(0xffb347));
    }
    return screen;
}

// With the prefix "out/menu" and the name "open" the file is "out/menu-open.png". A failed shot
// keeps ExitCode() at 1 even when later ones succeed.
bool PreviewHarness::Shot(const std::string& name) {
    std::string error;
    if (!made.sdl->Video().Screenshot(out + "-" + name + ".png", error)) {
        engine::Log::Error("preview: " + error);
        exitCode = 1;
        return false;
    }
    return true;
}

} // namespace game
