#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;

/// A scene load in progress (SceneManager::LoadSceneAsync). It advances once per frame, at the
/// start of the frame: Progress() climbs to 0.9 (SceneManager::LoadingFrames) and waits there while
/// `allowSceneActivation` is false; once allowed, the next frame activates the scene and the
/// operation is done (progress 1). A routine can wait for it:
///
///     auto op = scenes.LoadSceneAsync("Gameplay");
///     op->allowSceneActivation = false;
///     while (op->Progress() < 0.9f) { co_await NextFrame{}; }
///     op->allowSceneActivation = true;
///     co_await WaitUntil([&op] { return op->IsDone(); }); // by reference: see WaitUntil
class AsyncOperation {
public:
    /// Lets the loaded scene replace or join the others (default true); while false the
    /// operation waits at progress 0.9.
    bool allowSceneActivation = true;

    /// From 0 to 0.9 while loading, 1 once done.
    float Progress() const { return progress; }
    bool IsDone() const { return done; }
    /// Name of the scene being loaded.
    const std::string& SceneName() const { return sceneName; }
    /// Calls `fn` when the operation is done (at once if it already is). Callbacks run in the
    /// order they were added, after the scene-loaded relay.
    void OnCompleted(std::function<void(AsyncOperation&)> fn);

private:
    friend class SceneManager;
    AsyncOperation(int buildIndex, std::string sceneName, bool additive);
    void Complete();

    int buildIndex;
    std::string sceneName;
    bool additive;
    int framesLoaded = 0;
    float progress = 0;
    bool done = false;
    std::vector<std::function<void(AsyncOperation&)>> completed;
};

} // namespace engine
