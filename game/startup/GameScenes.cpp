#include "game/startup/GameScenes.h"

#include "game/content/ConfigManager.h"
#include "game/core/EventGlobalManager.h"
#include "game/progress/GameManager.h"
#include "game/startup/LoadingManager.h"
#include "game/startup/SplashManager.h"
#include "game/ui/GUIManager.h"

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/object/World.h"
#include "engine/ui/prefab/Prefab.h"
#include "engine/ui/prefab/PrefabRegistry.h"

#include <filesystem>

namespace game {

void RegisterStartupComponents(std::shared_ptr<const ContentCatalogue> catalogue) {
    RegisterStartupComponents(std::move(catalogue), engine::PrefabRegistry::Global());
}

void RegisterStartupComponents(std::shared_ptr<const ContentCatalogue> catalogue, engine::PrefabRegistry& r) {
    // The catalogue is loaded (and checked) before the scene, so the manager only takes the lists;
    // its indexes are built when it wakes.
    r.Register<ConfigManager>("ConfigManager", [catalogue](ConfigManager& c, const engine::PrefabFields&) {
        if (catalogue) {
            c.Characters = catalogue->Characters;
            c.Songs = catalogue->Songs;
            c.Weeks = catalogue->Weeks;
            c.Guns = catalogue->Guns;
            c.Skins = catalogue->Skins;
            c.Quests = catalogue->Quests;
        }
    });
    r.Register<EventGlobalManager>("EventGlobalManager");
    r.Register<GameManager>("GameManager");
    r.Register<GUIManager>("GUIManager");
    r.Register<LoadingManager>("LoadingManager");
    r.Register<SplashManager>("SplashManager");
}

namespace {

// A later splash scene (GUIManager::ReloadScene) must not make a second set of managers: the
// survivors go on, and only the start-up object is made again.
bool ManagersSurvived(engine::World& world) {
    return !world.FindObjectsOfType<GameManager>(true).empty();
}

// A scene file is a prefab whose root stands for the scene: each of its children becomes one root
// object of the scene, so the managers among them can survive scene loads on their own.
void BuildRoots(engine::World& world, const engine::Prefab& scene) {
    for (const engine::PrefabNode& child : scene.root.children) {
        engine::Prefab part;
        part.source = scene.source;
        part.assetsDir = scene.assetsDir;
        part.registry = scene.registry;
        part.root = child;
        engine::Instantiate(part, world);
    }
}

void BuildSplash(engine::World& world, const std::string& assetsDir) {
    if (ManagersSurvived(world)) {
        world.CreateObject("Splash").AddComponent<SplashManager>();
        return;
    }
    engine::PrefabLoadResult loaded = engine::LoadPrefab("scenes/Splash.json", assetsDir);
    if (!loaded) {
        engine::Log::Error(loaded.error);
        return;
    }
    BuildRoots(world, *loaded.prefab);
    if (GUIManager* gui = Singleton<GUIManager>::Instance()) {
        // Checked by CheckGameScenes already; a file changed since then is only logged.
        if (std::string errors = gui->LoadTemplates(assetsDir); !errors.empty()) {
            engine::Log::Error(errors);
        }
    }
}

void BuildFromFile(engine::World& world, const std::string& assetsDir, const char* file) {
    engine::PrefabLoadResult loaded = engine::LoadPrefab(file, assetsDir);
    if (!loaded) {
        engine::Log::Error(loaded.error);
        return;
    }
    BuildRoots(world, *loaded.prefab);
}

std::string CheckPanelTemplates(const std::string& assetsDir) {
    std::string errors;
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(assetsDir) / "panels";
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            engine::PrefabLoadResult loaded =
                engine::LoadPrefab("panels/" + entry.path().filename().string(), assetsDir);
            if (!loaded) {
                errors += (errors.empty() ? "" : "\n") + loaded.error;
            }
        }
    }
    if (ec) {
        errors +=
            (errors.empty() ? "" : "\n") + folder.string() + ": cannot be listed (" + ec.message() + ")";
    }
    return errors;
}

} // namespace

std::string CheckGameScenes(const std::string& assetsDir) {
    std::string errors;
    auto fail = [&errors](const std::string& line) { errors += (errors.empty() ? "" : "\n") + line; };
    for (const char* file : {"scenes/Splash.json", "scenes/Gameplay.json"}) {
        if (engine::PrefabLoadResult loaded = engine::LoadPrefab(file, assetsDir); !loaded) {
            fail(loaded.error);
        } else if (!loaded.prefab->root.components.empty()) {
            fail(std::string(file) + ": components: the scene's root stands for the scene and holds none; "
                                     "put them on a child");
        }
    }
    if (std::string panels = CheckPanelTemplates(assetsDir); !panels.empty()) {
        fail(panels);
    }
    return errors;
}

void RegisterGameScenes(engine::World& world, const std::string& assetsDir) {
    auto& scenes = world.Service<engine::SceneManager>();
    scenes.Register("Splash", [assetsDir](engine::World& w, engine::Scene&) { BuildSplash(w, assetsDir); });
    scenes.Register("Gameplay", [assetsDir](engine::World& w, engine::Scene&) {
        BuildFromFile(w, assetsDir, "scenes/Gameplay.json");
    });
}

} // namespace game
