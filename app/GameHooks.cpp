#include "app/GameHooks.h"

#include "game/content/CatalogueLoader.h"
#include "game/core/CoreRoutes.h"
#include "game/core/GameRandom.h"
#include "game/gameplay/RegisterGameplayComponents.h"
#include "game/gameplay/panels/MatchFeelDump.h"
#include "game/gameplay/panels/RegisterMatchPanelComponents.h"
#include "game/progress/GameManager.h"
#include "game/progress/ProgressHooks.h"
#include "game/screens/ScreenRoutes.h"
#include "game/screens/dating/DateScreen.h"
#include "game/screens/dating/RegisterDatingComponents.h"
#include "game/screens/menus/MainScreen.h"
#include "game/screens/menus/RegisterMenuComponents.h"
#include "game/screens/meta/MetaRoutes.h"
#include "game/screens/meta/dailyreward/PopupDailyReward.h"
#include "game/screens/meta/dailyreward/RegisterDailyRewardComponents.h"
#include "game/screens/meta/lives/RegisterLivesComponents.h"
#include "game/screens/meta/quests/PopupDailyQuest.h"
#include "game/screens/meta/quests/RegisterQuestComponents.h"
#include "game/screens/meta/settings/RegisterSettingsComponents.h"
#include "game/screens/meta/wheel/PopupLuckyWheelReward.h"
#include "game/screens/meta/wheel/RegisterWheelComponents.h"
#include "game/screens/shop/RegisterShopComponents.h"
#include "game/screens/shop/ShopScreen.h"
#include "game/screens/story/RegisterStoryComponents.h"
#include "game/services/ads/AdHooks.h"
#include "game/services/ads/AdManager.h"
#include "game/services/analytics/AnalyticManager.h"
#include "game/services/cloud/GameServices.h"
#include "game/services/cloud/ServicesStartup.h"
#include "game/services/notifications/NotificationHooks.h"
#include "game/startup/GameAutomation.h"
#include "game/startup/GameScenes.h"
#include "game/startup/LoadingManager.h"
#include "game/startup/SplashManager.h"
#include "game/ui/GUIManager.h"
#include "game/ui/PopupWarning.h"
#include "game/ui/RegisterUiComponents.h"
#include "game/ui/UiRoutes.h"
#include "game/ui/tweener/RegisterTweenerComponents.h"

#include "engine/app/Application.h"
#include "engine/app/ScriptRunner.h"
#include "engine/audio/Synth.h"
#include "engine/base/Log.h"
#include "engine/object/SceneManager.h"
#include "engine/ui/prefab/PrefabPaths.h"
#include "engine/ui/prefab/PrefabRegistry.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <memory>
#include <optional>

namespace game {
namespace {

// The seams of the progression manager that can be filled now; the others keep their defaults
// until their owners exist.
void FillProgressHooks() {
    ProgressHooks& hooks = ProgressHooks::Current();
    hooks.showWarning = [](const std::string& text, float seconds) { PopupWarning::Show(text, seconds); };
    hooks.showReward = [](int kind, int count) {
        PopupLuckyWheelReward::Show(kind == ProgressHooks::RewardGold ? PopupLuckyWheelReward::RewardGold
                                                                      : PopupLuckyWheelReward::RewardLife,
                                    count, false);
    };
    hooks.loadGameplayScene = [] {
        if (SplashManager* splash = SplashManager::Instance.Get()) {
            splash->Load();
        }
    };
    // A headless run is paced at 60 frames by its clock and the window by the display.
    hooks.requestFrameRate = [](int) {};
    // Haptics follow the player's setting in the save record (reading it makes no manager).
    CoreRoutes::Current().hapticsEnabled = [] {
        GameManager* manager = Singleton<GameManager>::Existing();
        return manager && manager->Data ? manager->Data->Haptic : true;
    };
}

// The meta popups reach the main screen (its badges follow what they change) and analytics.
void FillMetaRoutes() {
    auto refresh = [] {
        if (MainScreen* main = MainScreen::Instance.Get()) {
            main->UpdateNotification();
        }
    };
    MetaRoutes::Current().updateMainScreenNotification = refresh;
    // The settings popup's switches report their user properties to analytics.
    MetaRoutes::Current().setCloudUserProperties = [](const std::string& name, const std::string& value) {
        AnalyticManager::SetCloudUserProperties(name, value);
    };
}

// Every component type a scene or panel file may name. Registered before any of those files is
// read (and so before a thread reads them); the start-up components are registered again once
// the catalogue they hand out is loaded (Register).
void RegisterComponentTypes() {
    RegisterUiComponents();
    RegisterGameplayComponents();
    RegisterMatchPanelComponents();
    RegisterTweenerComponents();
    RegisterQuestComponents();
    RegisterDailyRewardComponents();
    RegisterWheelComponents();
    RegisterLivesComponents();
    RegisterSettingsComponents();
    RegisterDatingComponents();
    RegisterMenuComponents();
    RegisterStoryComponents();
    RegisterShopComponents();
    RegisterAdComponents(engine::PrefabRegistry::Global());
    engine::PrefabRegistry::Global().Register<GameServices>("GameServices");
    RegisterStartupComponents(nullptr);
}

// What is read while the window opens: the catalogue, and the scene and panel files (parsed into
// the prefab cache; the problems found, "" when none).
struct EarlyContent {
    std::string assetsDir;
    std::future<CatalogueLoadResult> catalogue;
    std::future<std::string> scenes;
};
std::optional<EarlyContent> earlyContent;

struct LoadedContent {
    CatalogueLoadResult catalogue;
    std::string sceneErrors;
};

LoadedContent TakeContent(const std::string& assetsDir) {
    std::optional<EarlyContent> early = std::move(earlyContent);
    earlyContent.reset();
    if (early && early->assetsDir == assetsDir) {
        std::string sceneErrors = early->scenes.get(); // before anything else touches prefabs
        return {early->catalogue.get(), std::move(sceneErrors)};
    }
    if (early) { // one started for another folder is waited for and dropped
        early->scenes.wait();
        early->catalogue.wait();
    }
    RegisterComponentTypes();
    std::string sceneErrors = CheckGameScenes(assetsDir);
    return {LoadCatalogue(assetsDir), std::move(sceneErrors)};
}

#ifndef __EMSCRIPTEN__ // (the browser build starts nothing early: it runs on one thread)
// The menu music is the first thing the main screen plays, and its render the longest piece of a
// headless start-up (which waits for it, so that the frame it starts on is the same on any
// machine): started with the process, it renders while the game is built. Its score is the one
// the audio assistant's prefab names, resolved as the prefab's fields resolve it.
void StartMenuMusicEarly(const std::string& assetsDir) {
    std::ifstream in(std::filesystem::path(assetsDir) / "prefabs" / "AudioAssistant.json");
    const nlohmann::json prefab = nlohmann::json::parse(in, nullptr, false);
    if (prefab.is_discarded() || !prefab.contains("components") || !prefab["components"].is_array()) {
        return; // the prefab's own loading reports what is wrong with it
    }
    for (const nlohmann::json& component : prefab["components"]) {
        const auto music = component.is_object() ? component.find("menuMusic") : component.end();
        if (music == component.end() || !music->is_string() ||
            component.value("type", "") != "AudioAssistant") {
            continue;
        }
        std::string full;
        if (engine::ResolveAssetPath(music->get<std::string>(), assetsDir, full).empty()) {
            engine::Synth::StartSongEarly("menu", full);
        }
        return;
    }
}
#endif

} // namespace

void StartLoadingContent(const std::string& assetsDir, bool headless) {
#ifndef __EMSCRIPTEN__
    if (headless) {
        StartMenuMusicEarly(assetsDir);
    }
    earlyContent.reset();
    RegisterComponentTypes();
    earlyContent.emplace(EarlyContent{
        assetsDir, std::async(std::launch::async, [assetsDir] { return LoadCatalogue(assetsDir); }),
        std::async(std::launch::async, [assetsDir] { return CheckGameScenes(assetsDir); })});
#else
    (void)assetsDir; // the browser build reads it all in Register, on its one thread
    (void)headless;
#endif
}

void Register(engine::Application& app, engine::ScriptRunner& runner) {
    const std::string assetsDir = app.Options().assetsDir.string();
    LoadedContent content = TakeContent(assetsDir);
    CatalogueLoadResult& loaded = content.catalogue;
    if (!loaded) {
        std::cerr << "lanefire: " << loaded.error << '\n';
        app.RequestQuit(1);
        return;
    }
    if (!content.sceneErrors.empty()) {
        std::cerr << "lanefire: " << content.sceneErrors << '\n';
        app.RequestQuit(1);
        return;
    }
    auto catalogue = std::make_shared<const ContentCatalogue>(std::move(*loaded.catalogue));
    // A window run draws from the system's entropy; a headless one repeats (from --seed if given).
    GameRandom::SeedForRun(app.Options().seed, app.Options().headless);

    ScreenRoutes::Current().openDating = [] { DateScreen::Show(nullptr); };
    RegisterStartupComponents(catalogue);
    FillProgressHooks();
    FillMetaRoutes();
    InstallServices(assetsDir);
    InstallNotificationHooks();
    InstallAdHooks(app.Options().assetsDir);
    UiRoutes::Current().loadSplashScene = [] {
        if (LoadingManager* loader = Singleton<LoadingManager>::Instance()) {
            loader->LoadScene(SCENE_INDEX::Splash, {}, false, false);
        }
    };

    engine::World& world = app.GetWorld();
    RegisterGameScenes(world, assetsDir);
    RegisterAutomation(runner);
    runner.AddDumpProvider(DumpMatchFeel);
    world.Service<engine::SceneManager>().LoadScene(static_cast<int>(SCENE_INDEX::Splash));
}

} // namespace game
