#pragma once

#include "engine/base/Relay.h"
#include "engine/object/AsyncOperation.h"
#include "engine/object/World.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// How a loaded scene relates to the ones already loaded.
enum class LoadSceneMode {
    Single,   ///< replaces every loaded scene; objects kept by World::DontDestroyOnLoad stay
    Additive, ///< joins the loaded scenes; the active scene stays as it was
};

/// The application's scene list and scene loading, over the world's scenes. Reach it with
/// `world.Service<SceneManager>()`.
///
/// A scene is registered with a builder that fills a new, active scene with its objects; its
/// build index is its place in the list, in order of registration from 0. Unknown scenes are
/// reported as errors and change nothing.
class SceneManager final : public WorldService {
public:
    /// Fills `scene` (already the active scene) with its objects.
    using Builder = std::function<void(World&, Scene&)>;
    /// Frames an asynchronous load takes to reach 0.9 before it can activate. A scene is built
    /// from files read and checked before it is asked for (the game does so at start-up), so
    /// nothing is left to read: it is ready on the first frame after the ask.
    static constexpr int LoadingFrames = 1;

    explicit SceneManager(World& world);
    ~SceneManager() override;
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    /// Adds a scene to the list; returns its build index, or -1 (with an error) for an empty or
    /// already listed name.
    int Register(std::string name, Builder builder);
    /// Number of scenes in the list.
    int SceneCount() const { return static_cast<int>(list.size()); }
    /// Build index of the scene named `name`, or -1.
    int BuildIndexOf(std::string_view name) const;
    /// Name of the scene at `buildIndex`; empty when there is none.
    std::string_view NameOf(int buildIndex) const;

    /// Loads a scene now and returns it (null, with an error, for an unknown scene). Single
    /// makes it active; Additive keeps the active scene. Called from an object's own hook, a
    /// Single load destroys that object (unless kept) before returning: touch none of it after.
    Scene* LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    Scene* LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Starts loading a scene over the next frames (null, with an error, for an unknown scene).
    /// Loads run one at a time, in the order asked for, at the start of each frame.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);

    /// The scene new objects go to.
    Scene* ActiveScene() const { return world.ActiveScene(); }

    /// Dispatched with the new scene each time a load completes, after its builder ran.
    Relay<Scene&> sceneLoaded;

private:
    struct Entry {
        std::string name;
        Builder builder;
    };

    bool CheckIndex(int buildIndex) const;
    int FindOrReport(std::string_view name) const;
    Scene& Activate(int buildIndex, LoadSceneMode mode);
    void Advance();

    World& world;
    int hookId;
    std::vector<Entry> list;
    std::deque<std::shared_ptr<AsyncOperation>> pending;
};

} // namespace engine
