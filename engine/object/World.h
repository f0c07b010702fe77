#pragma once

#include "engine/object/CloneMap.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/object/Scene.h"
#include "engine/time/InvokeScheduler.h"
#include "engine/time/RoutineRunner.h"
#include "engine/time/Time.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

/// Steps of a frame that engine modules hook into, in the order they run.
enum class FramePhase {
    Input,   ///< before anything else: the frame's input becomes visible
    Physics, ///< inside each fixed step, after FixedUpdate: contacts are found and reported
    /// once a frame after its fixed steps, before Update (contacts found once a frame go here)
    AfterFixedSteps,
    Tweens, ///< after LateUpdate
    Render, ///< after tweens: the frame is drawn
    Count,
};

/// Which space a position is given in.
enum class Space { World, Local };

/// A per-world service (tween manager, physics, input). World owns it and destroys it after every
/// object. A running program makes the engine's services when it starts (Application), so nothing
/// depends on who asks first; a bare World in a test makes them on first use.
class WorldService {
public:
    virtual ~WorldService() = default;
};

/// All scenes, objects and the frame loop. One frame, in order:
///   input → fixed steps (FixedUpdate, physics contacts, fixed-step routines) → Start → Update
///   → routines and scheduled calls → LateUpdate → tweens → render → end-of-frame routines
///   → deferred destroys.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world the running program plays in (the most recently created one).
    static World* Current();

    // --- Frame loop ---
    /// Runs one frame that took `unscaledSeconds` of real time.
    void Step(double unscaledSeconds);
    /// Registers a hook for a phase; the returned id removes it.
    int AddPhaseHook(FramePhase phase, std::function<void()> hook);
    void RemovePhaseHook(int id);

    Time& GetTime() { return time; }
    const Time& GetTime() const { return time; }
    RoutineRunner& Routines() { return routines; }
    InvokeScheduler& Invokes() { return invokes; }

    // --- Services ---
    /// The world's service of type T (constructed from World& on first use).
    template <class T> T& Service() {
        auto& slot = services[std::type_index(typeid(T))];
        if (!slot) {
            slot = std::make_unique<T>(*this);
            serviceOrder.push_back(slot.get());
        }
        return static_cast<T&>(*slot);
    }
    /// How many services exist (the script runner checks that its commands make none).
    std::size_t ServiceCount() const { return serviceOrder.size(); }
    template <class T> T* FindService() {
        auto it = services.find(std::type_index(typeid(T)));
        return it == services.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // --- Scenes ---
    /// A new, empty scene; the first one created becomes the active scene.
    Scene& CreateScene(std::string name, int buildIndex = -1);
    /// Destroys every object of `scene` at once (OnDisable, OnDestroy) and removes it.
    void UnloadScene(Scene& scene);
    Scene* ActiveScene() const { return activeScene; }
    void SetActiveScene(Scene& scene) { activeScene = &scene; }
    /// Loaded scenes in load order, without the scene of objects kept across loads.
    std::vector<Scene*> Scenes() const;
    Scene* FindScene(std::string_view name) const;
    /// The scene that holds objects marked to survive scene loads.
    Scene& PersistentScene() { return *persistent; }
    /// Keeps `object` (a root; a child's root is moved) when scenes are replaced.
    void DontDestroyOnLoad(GameObject& object);

    // --- Objects ---
    /// A new active object in the active scene, or under `parent` (in the parent's scene).
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    /// The same with a transform of a derived kind (a UI rect transform).
    GameObject& CreateObject(std::string name, std::unique_ptr<Transform> transform, Transform* parent);
    /// A deep copy of `original` and its descendants, under `parent` (or a root of the active
    /// scene). Every component must be cloneable.
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    /// The same, placed at `position` and z-rotation `rotation` (degrees) before any of its hooks run.
    GameObject& Instantiate(const GameObject& original, Vector3 position, float rotation,
                            Transform* parent = nullptr, Space space = Space::World);
    /// Destroys at the end of the frame: the object with its descendants, or one component.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    /// Destroys now, with the same hooks. Not to be used from inside the object's own hooks.
    void DestroyImmediate(GameObject& object);

    /// Every component of type T in the loaded scenes (active and enabled ones unless asked).
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        ForEachObject([&](GameObject& go) {
            if (!includeInactive && !go.IsActiveInHierarchy()) {
                return;
            }
            for (const auto& c : go.Components()) {
                if (auto* t = dynamic_cast<T*>(c.get());
                    t && !c->IsBeingDestroyed() && (includeInactive || c->IsEnabled())) {
                    found.push_back(t);
                }
            }
        });
        return found;
    }
    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        auto all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    /// The active object whose name path ends with `pathSuffix` ("Panel/OnClickPlay").
    GameObject* FindObject(std::string_view pathSuffix, bool includeInactive = false) const;
    void ForEachObject(const std::function<void(GameObject&)>& fn) const;

    // Component lifecycle (called by GameObject).
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);

    /// Calls OnApplicationPause / OnApplicationQuit on every active component.
    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationQuit();

private:
    void RunStarts();
    template <class Fn> void ForEachLive(Fn&& fn, bool startedOnly = true);
    void CompactLive();
    void FlushDestroys();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void MoveToScene(GameObject& object, Scene& target);
    GameObject& CloneTree(const GameObject& original, Transform* parent, class CloneMap& map,
                          std::vector<Component*>& clones);
    void RunHooks(FramePhase phase);

    friend class GameObject;

    Time time;
    RoutineRunner routines{time};
    InvokeScheduler invokes{time};

    std::vector<std::unique_ptr<Scene>> scenes;
    std::unique_ptr<Scene> persistent;
    Scene* activeScene = nullptr;

    std::vector<Component*> live;
    std::vector<Component*> startQueue;
    int liveIteration = 0;
    bool liveDirty = false;

    std::vector<Handle<Object>> pendingDestroy;

    // The callable lives on the heap so it stays put while the list grows under a running hook,
    // and a removed hook keeps it until no phase runs: RunHooks calls it in place, uncopied.
    struct Hook {
        int id;
        std::unique_ptr<std::function<void()>> fn;
        bool removed = false;
    };
    std::vector<Hook> hooks[static_cast<int>(FramePhase::Count)];
    int nextHookId = 1;
    int hookIteration = 0;
    bool hooksDirty = false;

    std::unordered_map<std::type_index, std::unique_ptr<WorldService>> services;
    std::vector<WorldService*> serviceOrder;
};

/// Destroys `object` at the end of the frame; null and dead objects are ignored.
void Destroy(GameObject* object);
void Destroy(Component* component);

} // namespace engine
