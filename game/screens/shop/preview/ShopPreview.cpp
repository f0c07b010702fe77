// Draws the shop screens headless into PNGs:
//   shop_preview ASSETS_DIR OUT_PREFIX  →  OUT_PREFIX-hub.png, -guns.png, -guns-scrolled.png,
//                                          -guns-bought.png, -skins-bf.png, -skins-gf.png

#include "game/content/CatalogueLoader.h"
#include "game/content/ConfigManager.h"
#include "game/progress/GameManager.h"
#include "game/screens/shop/GunShopItem.h"
#include "game/screens/shop/GunShopScreen.h"
#include "game/screens/shop/RegisterShopComponents.h"
#include "game/screens/shop/ShopScreen.h"
#include "game/screens/shop/SkinShopScreen.h"
#include "game/ui/GUIManager.h"
#include "game/ui/RegisterUiComponents.h"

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

int main(int argc, char** argv) {
    using namespace game;
    if (argc != 3) {
        std::fprintf(stderr, "usage: shop_preview ASSETS_DIR OUT_PREFIX\n");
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
    RegisterShopComponents();
    world.CreateObject("Catalogue").AddComponent<ConfigManager>(std::move(*catalogue.catalogue));
    GameManager& manager = world.CreateObject("Progress").AddComponent<GameManager>();
    manager.SetEnabled(false);
    GameData& data = manager.Data.emplace();
    // Popper bought and in use, one reward press towards Sparkler; the gold covers Zapper exactly.
    data.Gold = 3400;
    data.UnlockedGuns = {Vexa_Gun::Popper};
    data.CurrentGun = Vexa_Gun::Popper;
    data.GunAds[Vexa_Gun::Sparkler] = 1;
    // A neon GF worn; the gold covers BF_Origin exactly once the guns are looked at.
    data.UnlockedSkins = {Vexa_Skin::GF_Neo};
    data.CurrentGF = Vexa_Skin::GF_Neo;

    GUIManager* gui = Singleton<GUIManager>::Instance();
    gui->Init();
    if (std::string problems = gui->LoadTemplates(assets); !problems.empty()) {
        std::fprintf(stderr, "%s\n", problems.c_str());
    }

    ShopScreen::Show();
    app.Run(40);
    shot("hub");

    GunShopScreen::Show();
    app.Run(40);
    shot("guns");
    if (GunShopScreen* guns = GunShopScreen::Instance.Get()) {
        guns->itemScrollView->ScrollToIndex(3);
        app.Run(5);
        shot("guns-scrolled");
        if (engine::GameObject* cell = guns->itemScrollView->CellAt(3)) {
            cell->GetComponent<GunShopItem>()->OnClickBuy(); // Zapper, for all the gold
        }
        app.Run(20);
        shot("guns-bought");
    }

    data.Gold = 5000;
    SkinShopScreen::Show(true);
    app.Run(40);
    shot("skins-bf");
    if (SkinShopScreen* skins = SkinShopScreen::Instance.Get()) {
        skins->ShowGF();
        app.Run(20);
        shot("skins-gf");
    }
    engine::Platform::Install(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return 0;
}
