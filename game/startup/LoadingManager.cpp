/*
 * Loads scenes in the background, with events sent at the start and end of a load. LoadScene
 * records the scene's action and starts the Loading routine, which waits, loads, runs that action
 * and then hides the overlay.
 */
#include "game/startup/LoadingManager.h"

#include "game/core/EventGlobalManager.h"
#include "game/core/Yielders.h"
#include "game/ui/GUIManager.h"
#include "game/ui/UILoading.h"

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"

#include <memory>

namespace game {

void LoadingManager::SetSceneAction(SCENE_INDEX scene, std::function<void()> action) {
    SceneLoadedSpecialAction[scene] = std::move(action);
}

void LoadingManager::LoadScene(SCENE_INDEX type, std::function<void()> action, bool overrideNullAction,
                               bool additive) {
    if (!loading) {
        if (GUIManager* gui = Singleton<GUIManager>::Instance()) {
            loading = gui->LoadingUI;
        }
    }
    // A null action without the override leaves the earlier one in place, so it runs again after
    // this load.
    if (action || overrideNullAction) {
        SetSceneAction(type, std::move(action));
    }
    if (EventGlobalManager* hub = Singleton<EventGlobalManager>::Instance()) {
        hub->OnStartLoadScene.Dispatch();
    }
    StartRoutine(Loading(type, additive));
}

engine::Routine LoadingManager::Loading(SCENE_INDEX type, bool additive) {
    co_await Yielders::Get(StartDelay);
    auto& scenes = GetWorld().Service<engine::SceneManager>();
    // The enum value is used directly as the scene's index, so SCENE_INDEX must keep the order in
    // which the scenes are registered.
    std::shared_ptr<engine::AsyncOperation> op = scenes.LoadSceneAsync(
        static_cast<int>(type), additive ? engine::LoadSceneMode::Additive : engine::LoadSceneMode::Single);
    if (!op) {
        engine::Log::Error(std::string("[LoadingManager] no scene ") + std::string(ToString(type)) +
                           " to load");
        co_return;
    }
    // Activation is held back until progress reaches 0.9. The loop must then go on, because the
    // operation is not done until the scene has been activated.
    op->allowSceneActivation = false;
    while (!op->IsDone()) {
        if (op->Progress() >= 0.9f) {
            op->allowSceneActivation = true;
        }
        co_await engine::NextFrame{};
    }
    // Nothing to collect or unload: records and art are shared and freed with their last owner.
    if (EventGlobalManager* hub = Singleton<EventGlobalManager>::Instance()) {
        hub->OnFinishLoadScene.Dispatch();
    }
    // Runs after the finish event. The second test skips an empty function, whose call would
    // throw.
    if (auto it = SceneLoadedSpecialAction.find(type); it != SceneLoadedSpecialAction.end() && it->second) {
        // A copy: the action may record a new one for this scene while it runs.
        std::function<void()> action = it->second;
        action();
    }
    co_await Yielders::Get(HideDelay);
    if (UILoading* overlay = loading.Get()) {
        overlay->GetGameObject().SetActive(false);
    }
}

} // namespace game
