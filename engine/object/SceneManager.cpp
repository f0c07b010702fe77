#include "engine/object/SceneManager.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

SceneManager::SceneManager(World& world_) : world(world_) {
    // At the start of the frame: a scene activated here has its objects started and updated
    // in the same frame, and routines polling the operation see it done in that frame.
    hookId = world.AddPhaseHook(FramePhase::Input, [this] { Advance(); });
}

SceneManager::~SceneManager() {
    world.RemovePhaseHook(hookId);
}

int SceneManager::Register(std::string name, Builder builder) {
    if (name.empty()) {
        Log::Error("SceneManager: a scene in the list needs a name");
        return -1;
    }
    if (BuildIndexOf(name) >= 0) {
        Log::Error("SceneManager: scene '" + name + "' is already in the scene list");
        return -1;
    }
    list.push_back({std::move(name), std::move(builder)});
    return static_cast<int>(list.size()) - 1;
}

int SceneManager::BuildIndexOf(std::string_view name) const {
    auto it = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.name == name; });
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

std::string_view SceneManager::NameOf(int buildIndex) const {
    return buildIndex >= 0 && buildIndex < SceneCount()
               ? std::string_view(list[static_cast<std::size_t>(buildIndex)].name)
               : std::string_view();
}

bool SceneManager::CheckIndex(int buildIndex) const {
    if (buildIndex >= 0 && buildIndex < SceneCount()) {
        return true;
    }
    Log::Error("SceneManager: no scene with build index " + std::to_string(buildIndex) +
               " (the scene list has " + std::to_string(SceneCount()) + ")");
    return false;
}

int SceneManager::FindOrReport(std::string_view name) const {
    const int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("SceneManager: no scene named '" + std::string(name) + "' in the scene list");
    }
    return index;
}

Scene* SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    return CheckIndex(buildIndex) ? &Activate(buildIndex, mode) : nullptr;
}

Scene* SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    const int index = FindOrReport(name);
    return index >= 0 ? &Activate(index, mode) : nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    if (!CheckIndex(buildIndex)) {
        return nullptr;
    }
    std::shared_ptr<AsyncOperation> op(new AsyncOperation(
        buildIndex, list[static_cast<std::size_t>(buildIndex)].name, mode == LoadSceneMode::Additive));
    pending.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    const int index = FindOrReport(name);
    return index >= 0 ? LoadSceneAsync(index, mode) : nullptr;
}

Scene& SceneManager::Activate(int buildIndex, LoadSceneMode mode) {
    // Copies: the builder may register scenes, which can move the list.
    const Entry entry = list[static_cast<std::size_t>(buildIndex)];
    if (mode == LoadSceneMode::Single) {
        for (Scene* old : world.Scenes()) {
            world.UnloadScene(*old);
        }
    }
    Scene* previous = world.ActiveScene();
    Scene& scene = world.CreateScene(entry.name, buildIndex);
    // Active while it is built, so that every object the builder (or an Awake) creates lands in it.
    world.SetActiveScene(scene);
    if (entry.builder) {
        entry.builder(world, scene);
    }
    if (mode == LoadSceneMode::Additive && previous) {
        const auto loaded = world.Scenes();
        if (std::find(loaded.begin(), loaded.end(), previous) != loaded.end()) {
            world.SetActiveScene(*previous);
        }
    }
    sceneLoaded.Dispatch(scene);
    return scene;
}

void SceneManager::Advance() {
    if (pending.empty()) {
        return;
    }
    std::shared_ptr<AsyncOperation> op = pending.front();
    if (op->framesLoaded < LoadingFrames) {
        ++op->framesLoaded;
        // Exactly 0.9 at the end, so that callers may compare with 0.9f.
        op->progress = op->framesLoaded == LoadingFrames
                           ? 0.9f
                           : 0.9f * static_cast<float>(op->framesLoaded) / static_cast<float>(LoadingFrames);
        return;
    }
    if (!op->allowSceneActivation) {
        return;
    }
    // Out of the queue before any hook runs: a listener may start the next load.
    pending.pop_front();
    Activate(op->buildIndex, op->additive ? LoadSceneMode::Additive : LoadSceneMode::Single);
    op->Complete();
}

} // namespace engine
