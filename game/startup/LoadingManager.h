#pragma once

#include "game/core/Enums.h"
#include "game/core/Singleton.h"

#include "engine/object/Handle.h"
#include "engine/time/Routine.h"

#include <functional>
#include <map>

namespace game {

class UILoading;

/// The scene loader: shows the loading overlay while a scene loads, replaces (or joins) the loaded
/// scenes, and runs the action recorded for that scene each time a load of it completes.
class LoadingManager : public Singleton<LoadingManager> {
public:
    static constexpr const char* TypeName = "LoadingManager";
    /// Seconds of game time before the load begins.
    static constexpr float StartDelay = 0.25f;
    /// Seconds of game time between the end of the load and hiding the overlay.
    static constexpr float HideDelay = 0.05f;

    /// The loading overlay; taken from the GUI manager's LoadingUI at the first load.
    engine::Handle<UILoading> loading;
    /// The action run each time a scene finishes loading; empty at creation.
    std::map<SCENE_INDEX, std::function<void()>> SceneLoadedSpecialAction;

    /// Records `action` for `type` (when given, or when `overrideNullAction` clears it), shows the
    /// overlay and starts loading `type` over the next frames; returns at once.
    void LoadScene(SCENE_INDEX type, std::function<void()> action, bool overrideNullAction, bool additive);
    /// Sets (adds or replaces) the action of `scene`; an empty action is stored as none.
    void SetSceneAction(SCENE_INDEX scene, std::function<void()> action);

private:
    engine::Routine Loading(SCENE_INDEX type, bool additive);
};

} // namespace game
