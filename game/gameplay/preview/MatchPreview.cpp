// The match on the shipped stage with the bot playing: for looking at lanes, notes, target, gun,
// hit effects and two singing characters. Headless it writes a PNG after N frames.
//   match_preview [--headless] [--song N] [--diff 0..2] [--frames N] [--screenshot out.png]

#include "engine/app/Application.h"
#include "engine/backend/sdl/video/SdlApplication.h"
#include "engine/backend/sdl/video/SdlBackend.h"
#include "engine/backend/sdl/video/SdlBitmapLoader.h"
#include "engine/base/Log.h"
#include "engine/object/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SimulatedClocks.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/prefab/Prefab.h"
#include "game/content/CatalogueLoader.h"
#include "game/content/ConfigManager.h"
#include "game/core/Context.h"
#include "game/core/EventGlobalManager.h"
#include "game/core/SimplePool.h"
#include "game/gameplay/AudioAssistant.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/GameplayController.h"
#include "game/gameplay/MatchHooks.h"
#include "game/gameplay/ObjectPerfect.h"
#include "game/gameplay/RegisterGameplayComponents.h"
#include "game/progress/GameManager.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

// Returns null after logging, so each caller decides how much a failed prefab matters: main
// carries on without the audio prefab but stops when the stage or the grade popup fails.
engine::GameObject* Load(engine::World& world, const std::string& assets, const char* path) {
    const engine::PrefabLoadResult loaded = engine::LoadPrefab(path, assets);
    if (!loaded) {
        engine::Log::Error("match_preview: " + loaded.error);
        return nullptr;
    }
    return &engine::Instantiate(*loaded.prefab, world);
}

// Lanes 1 to 3 pick their own entry and every other value falls back to entry 0, which keeps the
// index inside the array: lane 2 gives "aaa", while lane 0, lane 4 and lane -1 all give "iii".
const char* AnimationOf(int lane) {
    static const char* names[4] = {"iii", "ooo", "aaa", "eee"};
    return names[lane >= 1 && lane <= 3 ? lane : 0];
}

// The two singers on a canvas above the lanes, as the match screen shows them.
game::Character& AddSinger(engine::World& world, engine::Transform& canvas, const char* name, float x) {
    // Position and the 0.9 scale sit on a parent object because Character::Init writes the sign of
    // the facing into the singer's own x scale. Kept apart, placement and mirroring can change
    // without disturbing each other.
    engine::GameObject& holder =
        world.CreateObject(std::string(name) + "Place", std::make_unique<engine::RectTransform>(), &canvas);
    static_cast<engine::RectTransform&>(holder.GetTransform()).SetAnchoredPosition({x, 170});
    holder.GetTransform().SetLocalScale({0.9f, 0.9f, 1});
    engine::GameObject& object =
        world.CreateObject(name, std::make_unique<engine::RectTransform>(), &holder.GetTransform());
    auto& view = object.AddComponent<engine::SkeletonGraphic>();
    auto& character = object.AddComponent<game::Character>();
    // Sing reaches the view through this field, so it has to be set before a match hook can fire.
    character.skeleton = &view;
    return character;
}

// Starts the animation looping on track 0 and queues a looping "idle" behind it on the same track,
// with hold as the delay. The loop covers holds longer than the animation itself, and the queued
// idle is what ends it. A view that is absent or not yet initialised is skipped, because it has no
// animation state to drive.
void Sing(game::Character& who, const char* animation, float hold) {
    if (engine::SkeletonGraphic* view = who.skeleton.Get(); view && view->IsInitialized()) {
        view->GetAnimationState().SetAnimation(0, animation, true);
        view->GetAnimationState().AddAnimation(0, "idle", true, hold);
    }
}

} // namespace

int main(int argc, char** argv) {
    engine::SdlVideoOptions options;
    options.title = "Lanefire match preview";
    std::string screenshot;
    long frames = -1;
    int song = 0;
    int diff = 2;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--screenshot" && i + 1 < argc) {
            // Taking the value moves i past it, so the loop does not read it as an option. An
            // option given last, without its value, fails the bounds test and ends in the usage
            // branch with exit code 2.
            screenshot = argv[++i];
        } else if (arg == "--frames" && i + 1 < argc) {
            frames = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--song" && i + 1 < argc) {
            song = static_cast<int>(std::strtol(argv[++i], nullptr, 10));
        } else if (arg == "--diff" && i + 1 < argc) {
            diff = static_cast<int>(std::strtol(argv[++i], nullptr, 10));
        } else {
            std::fprintf(stderr, "usage: match_preview [--headless] [--song N] [--diff 0..2] [--frames N] "
                                 "[--screenshot out.png]\n");
            return 2;
        }
    }
    // Any negative count is treated as not given: headless runs then get 400 frames, since no
    // window exists to be closed, and windowed runs hand -1 to Run. So "--headless --frames -5"
    // runs 400 frames, while "--frames 0" stays 0.
    if (frames < 0) {
        frames = options.headless ? 400 : -1;
    }
    const std::string assets = std::string(LANEFIRE_PREVIEW_ASSETS);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "lanefire-match-preview";
    // An existing directory is no error here, so repeated runs share the same data directory.
    std::filesystem::create_directories(data);
    engine::SimulatedTimeline timeline(std::chrono::system_clock::now());
    // The platform is installed before the application is created and removed after the
    // application is reset, so the world has one throughout its life, its teardown included.
    engine::Platform::Install(engine::Platform::CreateHeadless(data, timeline));

    std::string error;
    engine::SdlApp made = engine::CreateSdlApplication(options, error);
    if (!made) {
        engine::Log::Error("match_preview: " + error);
        return 1;
    }
    engine::SdlBackend& sdl = *made.sdl;
    int code = 0;
    {
        // These references point into objects that made owns. The enclosing block ends their
        // scope, and that of the hooks' captured locals, before made.app is reset.
        engine::Application& app = *made.app;
        engine::World& world = app.GetWorld();
        // The bitmap loader and the component types are registered ahead of the first Load call,
        // because building a prefab depends on both.
        engine::SetPrefabBitmapLoader(engine::LoadBitmapFile);
        game::RegisterGameplayComponents();

        game::CatalogueLoadResult catalogue = game::LoadCatalogue(assets);
        if (!catalogue) {
            engine::Log::Error("match_preview: " + catalogue.error);
            return 1;
        }
        // The catalogue's contents are moved into the ConfigManager. Later lookups must go through
        // that component, not through the local result.
        world.CreateObject("Catalogue").AddComponent<game::ConfigManager>(std::move(*catalogue.catalogue));
        world.CreateObject("GameManager").AddComponent<game::GameManager>();
        game::Singleton<game::EventGlobalManager>::Instance();
        Load(world, assets, "prefabs/AudioAssistant.json");
        engine::GameObject* stage = Load(world, assets, "prefabs/Stage.json");
        engine::GameObject* grade = Load(world, assets, "prefabs/ObjectPerfect.json");
        // Both are required further on: the stage for the match itself, and the grade object for
        // the popup that the score and miss hooks use.
        if (!stage || !grade) {
            return 1;
        }
        engine::GameObject& canvasObject =
            world.CreateObject("Canvas", std::make_unique<engine::RectTransform>(), nullptr);
        canvasObject.AddComponent<engine::Canvas>();
        game::Character& player = AddSinger(world, canvasObject.GetTransform(), "Player", 120);
        game::Character& enemy = AddSinger(world, canvasObject.GetTransform(), "Enemy", -120);
        world.Step(1.0 / 60);

        // The selection is written before the song lookup below and before OnStartPlay, so the
        // singers and the match work from the same choice.
        game::Context::modePlay = game::MODE_PLAY::FREE_PLAY;
        game::Context::selectedSong = static_cast<game::Vexa_Song>(song);
        game::Context::selectedDiff = static_cast<game::Difficult>(diff);
        game::ConfigManager& config = *game::Singleton<game::ConfigManager>::Instance();
        const game::SongConfig* chosen = config.GetSong(game::Context::selectedSong);
        // The song number comes straight from the command line, so this is where one missing from
        // the catalogue is turned away, before chosen is dereferenced for the opponent and the
        // background.
        if (!chosen) {
            engine::Log::Error("match_preview: no song " + std::to_string(song));
            return 1;
        }
        // The second argument is the facing: 1 keeps the player as drawn, -1 mirrors the enemy. A
        // stage of -1 asks for the currently selected outfit where the character has outfits, and
        // otherwise for the default skin.
        player.Init(config.GetCharacter(game::Vexa_Character::BF), 1, -1);
        enemy.Init(chosen->EnemyData(), -1, -1);

        // What the match screen does with the notes' reports, as far as the stage shows it.
        game::ObjectPerfect* popup = grade->GetComponent<game::ObjectPerfect>();
        game::MatchHooks& hooks = game::MatchHooks::Current();
        // The hooks capture locals of this block by reference, so they may only fire while it is
        // running, which is why app.Run is called inside it. They are set before OnStartPlay so
        // that no report from the match is missed.
        hooks.onAddMove = [&](int lane, float hold) { Sing(player, AnimationOf(lane), hold); };
        hooks.onEnemyHit = [&](int lane, float hold) { Sing(enemy, AnimationOf(lane), hold); };
        // Every score triggers the score effect, but only 500 and 250 show a grade, Perfect and
        // Good. Other amounts raise the effect without replacing the popup on screen.
        hooks.onAddScore = [&](int points) {
            game::Singleton<game::EventGlobalManager>::Instance()->OnActiveEffectScore.Dispatch();
            if (points == 500 || points == 250) {
                popup->Setup(points == 500 ? game::ObjectPerfect::Perfect : game::ObjectPerfect::Good);
            }
        };
        hooks.onMiss = [&] {
            popup->Setup(game::ObjectPerfect::Miss);
            Sing(player, "sad", 0);
        };

        // Background and autoplay are set before the start event, so the bot is already in charge
        // when the first note arrives.
        game::GameplayController::Instance->SetStageBackground(chosen->Background);
        game::GameplayController::Instance->SetAutoplay(true);
        game::Singleton<game::EventGlobalManager>::Instance()->OnStartPlay.Dispatch();
        code = app.Run(frames);
        // The picture is taken once Run has returned, while the application still exists, and so
        // shows the state after the last frame. A failed write turns the exit code into 1 even if
        // the run itself succeeded.
        if (!screenshot.empty()) {
            if (!sdl.Video().Screenshot(screenshot, error)) {
                engine::Log::Error("match_preview: " + error);
                code = 1;
            } else {
                engine::Log::Info("match_preview: wrote " + screenshot);
            }
        }
    }
    made.app.reset(); // the world goes before the platform it saves through
    engine::Platform::Install(nullptr);
    return code;
}
