/*
 * Drives the frame, and owns the scenes and through them the objects. Step runs hooks, Starts,
 * updates and routines in a fixed order and ends by flushing queued destruction, so Destroy takes
 * effect at the end of the frame while DestroyImmediate acts at once. Entries in the hook, live
 * and start lists are marked or blanked in place and compacted only when no walk is under way,
 * because the code called from a walk may change them. Destruction works from handles, since a
 * hook may free other targets first.
 */
#include "engine/object/World.h"

#include "engine/base/Assert.h"
#include "engine/object/CloneMap.h"

#include <algorithm>

namespace engine {
namespace {
World* currentWorld = nullptr;

bool EndsWithPath(const std::string& path, std::string_view suffix) {
    if (suffix.size() > path.size()) {
        return false;
    }
    if (path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    // The suffix must start at a name boundary: "Play" does not match "MainScreen/OnClickPlay".
    return suffix.size() == path.size() || path[path.size() - suffix.size() - 1] == '/';
}
std::string_view LastSegment(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Repeats until the scene is empty, because hooks run by the destruction may create objects in it.
// Roots are held as handles: destroying one may also destroy another, whose handle then gives
// null.
void DestroyAllIn(World& world, Scene& scene) {
    while (scene.ObjectCount() > 0) {
        std::vector<Handle<GameObject>> roots;
        for (GameObject* root : scene.RootObjects()) {
            roots.emplace_back(root);
        }
        for (const auto& root : roots) {
            if (GameObject* go = root.Get()) {
                world.DestroyImmediate(*go);
            }
        }
    }
}
} // namespace

World::World() : persistent(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
    currentWorld = this;
}

World::~World() {
    // Objects first (their hooks may still use services), then services, newest first.
    while (!scenes.empty()) {
        UnloadScene(*scenes.back());
    }
    DestroyAllIn(*this, *persistent);
    for (auto it = serviceOrder.rbegin(); it != serviceOrder.rend(); ++it) {
        for (auto& [type, service] : services) {
            if (service.get() == *it) {
                service.reset();
            }
        }
    }
    // A world made later may have taken over as the current one; it must stay so.
    if (currentWorld == this) {
        currentWorld = nullptr;
    }
}

World* World::Current() {
    return currentWorld;
}

// ---------------------------------------------------------------- frame loop

void World::Step(double unscaledSeconds) {
    time.BeginFrame(unscaledSeconds);
    RunHooks(FramePhase::Input);

    // Starts run ahead of the fixed steps, so that components enabled since the last pass take
    // part in FixedUpdate. The second pass, before Update, picks up those enabled during the
    // steps. The number of steps may be zero.
    RunStarts();
    const int steps = time.TakeFixedSteps();
    for (int i = 0; i < steps; ++i) {
        time.BeginFixedStep();
        ForEachLive([](Component& c) { c.FixedUpdate(); });
        RunHooks(FramePhase::Physics);
        routines.RunFixedPhase();
        time.EndFixedStep();
    }
    RunHooks(FramePhase::AfterFixedSteps);

    RunStarts();
    ForEachLive([](Component& c) { c.Update(); });
    routines.RunFramePhase();
    invokes.Run();
    ForEachLive([](Component& c) { c.LateUpdate(); });

    RunHooks(FramePhase::Tweens);
    RunHooks(FramePhase::Render);
    routines.RunEndOfFramePhase();
    // Last, so that objects passed to Destroy during the frame still exist for its remaining
    // phases.
    FlushDestroys();
}

int World::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
    const int id = nextHookId++;
    hooks[static_cast<int>(phase)].push_back({id, std::make_unique<std::function<void()>>(std::move(hook))});
    return id;
}

void World::RemovePhaseHook(int id) {
    // Ids come from one counter shared by all phases, so the caller need not say which phase the
    // hook was in.
    for (auto& list : hooks) {
        for (auto& h : list) {
            if (h.id == id) {
                h.removed = true;
                hooksDirty = true;
            }
        }
    }
    // While a phase is running, the entry is only marked; RunHooks erases it when the outermost
    // run ends.
    if (hookIteration == 0 && hooksDirty) {
        for (auto& list : hooks) {
            std::erase_if(list, [](const Hook& h) { return h.removed; });
        }
        hooksDirty = false;
    }
}

void World::RunHooks(FramePhase phase) {
    auto& list = hooks[static_cast<int>(phase)];
    ++hookIteration;
    // A hook may add or remove hooks (a service made on first use registers its own): removed
    // entries stay in place, marked, until no phase is running, and each callable stays where it
    // is however the list grows, so it is called without a copy (a copy allocates).
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].removed && *list[i].fn) {
            std::function<void()>& fn = *list[i].fn;
            fn();
        }
    }
    if (--hookIteration == 0 && hooksDirty) {
        for (auto& l : hooks) {
            std::erase_if(l, [](const Hook& h) { return h.removed; });
        }
        hooksDirty = false;
    }
}

void World::RunStarts() {
    // Components enabled by a Start wait for the next pass; the queue only grows meanwhile.
    ++liveIteration;
    // With A and B queued, a Start of A that enables C leaves [null, B, C]. The count is still 2,
    // so C waits, and the clean-up below moves it to index 0.
    const std::size_t count = startQueue.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = startQueue[i];
        if (!c) {
            continue;
        }
        // Queue entry and flag are settled before Start runs: a component that disables and
        // enables itself there is not queued a second time.
        startQueue[i] = nullptr;
        c->startIndex = -1;
        if (!c->started && c->enabledCalled) {
            c->started = true;
            c->Start();
        }
    }
    --liveIteration;
    if (liveIteration == 0) {
        std::erase(startQueue, nullptr);
        for (std::size_t i = 0; i < startQueue.size(); ++i) {
            startQueue[i]->startIndex = static_cast<int>(i);
        }
    }
}

// Calls fn on the components present when the walk began. Later ones are appended past count and
// wait for the next walk; disabled ones turn into null and are skipped. Access is by index because
// an append may reallocate the vector. With startedOnly, components whose Start has not run are
// left out.
template <class Fn> void World::ForEachLive(Fn&& fn, bool startedOnly) {
    ++liveIteration;
    const std::size_t count = live.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = live[i];
        if (c && (c->started || !startedOnly)) {
            fn(*c);
        }
    }
    --liveIteration;
    CompactLive();
}

// Closes the gaps while keeping the order, and renumbers: in [A, null, C], C goes from liveIndex 2
// to 1. DisableComponent finds entries by these indices, so they must match the list. During a
// walk this does nothing, and the walk's end calls it again.
void World::CompactLive() {
    if (liveIteration != 0 || !liveDirty) {
        return;
    }
    std::erase(live, nullptr);
    for (std::size_t i = 0; i < live.size(); ++i) {
        live[i]->liveIndex = static_cast<int>(i);
    }
    liveDirty = false;
}

void World::EnableComponent(Component& c) {
    c.enabledCalled = true;
    c.liveIndex = static_cast<int>(live.size());
    live.push_back(&c);
    // Start is due once in a component's life, so one that is enabled again after starting joins
    // only the live list.
    if (!c.started && c.startIndex < 0) {
        c.startIndex = static_cast<int>(startQueue.size());
        startQueue.push_back(&c);
    }
    // Called once the lists are up to date, so an OnEnable that disables its own component finds
    // the entries to clear.
    c.OnEnable();
}

void World::DisableComponent(Component& c) {
    c.enabledCalled = false;
    if (c.liveIndex >= 0) {
        // Blanked, not erased: erasing would shift the entries after it, under a running walk and
        // away from their stored indices.
        live[static_cast<std::size_t>(c.liveIndex)] = nullptr;
        c.liveIndex = -1;
        liveDirty = true;
    }
    if (c.startIndex >= 0) {
        startQueue[static_cast<std::size_t>(c.startIndex)] = nullptr;
        c.startIndex = -1;
    }
    c.OnDisable();
    CompactLive();
}

void World::BroadcastApplicationPause(bool paused) {
    // Application events reach every enabled component, also those whose Start is still due.
    ForEachLive([paused](Component& c) { c.OnApplicationPause(paused); }, false);
}

void World::BroadcastApplicationQuit() {
    ForEachLive([](Component& c) { c.OnApplicationQuit(); }, false);
}

// ---------------------------------------------------------------- scenes

Scene& World::CreateScene(std::string name, int buildIndex) {
    // Scenes are held by pointer, so references to them stay valid when this list grows.
    scenes.push_back(std::make_unique<Scene>(std::move(name), buildIndex));
    Scene& scene = *scenes.back();
    if (!activeScene) {
        activeScene = &scene;
    }
    return scene;
}

void World::UnloadScene(Scene& scene) {
    ENGINE_ASSERT(&scene != persistent.get(), "the scene of kept objects cannot be unloaded");
    scene.loaded = false;
    // Hooks run here while the scene is still listed, and still active if it was, though IsLoaded
    // already says false.
    DestroyAllIn(*this, scene);
    if (activeScene == &scene) {
        activeScene = nullptr;
    }
    // This frees the scene, so the reference must not be used below. If it was the active one, the
    // oldest remaining scene takes its place.
    std::erase_if(scenes, [&](const auto& s) { return s.get() == &scene; });
    if (!activeScene && !scenes.empty()) {
        activeScene = scenes.front().get();
    }
}

// Returns a snapshot, which lets a caller unload scenes while going through it, as
// SceneManager::Activate does.
std::vector<Scene*> World::Scenes() const {
    std::vector<Scene*> list;
    for (const auto& s : scenes) {
        list.push_back(s.get());
    }
    return list;
}

Scene* World::FindScene(std::string_view name) const {
    for (const auto& s : scenes) {
        if (s->Name() == name) {
            return s.get();
        }
    }
    return nullptr;
}

// The whole tree is moved, from its root, since parent and child share a scene. The persistent
// scene is not in the scenes list, so a Single load, which unloads what Scenes() returns, leaves
// it alone.
void World::DontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.GetTransform().Root().GetGameObject();
    MoveToScene(root, *persistent);
}

void World::MoveToScene(GameObject& object, Scene& target) {
    if (object.scene == &target) {
        return;
    }
    if (object.scene) {
        target.Insert(object.scene->Take(object));
    }
    // Scene lists are flat, so each descendant has to be moved by itself. The early return above
    // skips the children too, and so relies on a subtree lying in one scene.
    for (Transform* child : object.GetTransform().Children()) {
        MoveToScene(child->GetGameObject(), target);
    }
}

// ---------------------------------------------------------------- objects

GameObject& World::CreateObject(std::string name, Transform* parent) {
    return CreateObject(std::move(name), std::make_unique<Transform>(), parent);
}

GameObject& World::CreateObject(std::string name, std::unique_ptr<Transform> transform, Transform* parent) {
    // A child goes to its parent's scene, whichever scene is active. With neither parent nor
    // active scene, one is created, and CreateScene makes it active.
    Scene* scene = parent ? parent->GetGameObject().GetScene() : activeScene;
    if (!scene) {
        scene = &CreateScene("Untitled");
    }
    auto object = std::make_unique<GameObject>(*this, std::move(name), std::move(transform));
    GameObject& go = *object;
    // Inserted before parenting, so that the object has its scene and owner when SetParent runs.
    // SetParent ends with the active-state refresh; a root has no such call and does it here.
    scene->Insert(std::move(object));
    if (parent) {
        go.GetTransform().SetParent(parent, false);
    } else {
        go.RefreshActiveInHierarchy(false);
    }
    return go;
}

GameObject& World::CloneTree(const GameObject& original, Transform* parent, CloneMap& map,
                             std::vector<Component*>& clones) {
    const Transform& source = original.GetTransform();
    auto transformCopy = source.Clone();
    // Clone lets a derived transform keep its type; when it returns null, the copy constructor
    // makes a plain Transform.
    std::unique_ptr<Transform> transform(transformCopy ? static_cast<Transform*>(transformCopy.release())
                                                       : new Transform(source));
    GameObject& copy = CreateObject(original.name, std::move(transform), parent);
    // Kept inactive until references are remapped, so that no hook sees a half-made clone.
    copy.SetActive(false);
    copy.layer = original.layer;
    copy.tag = original.tag;
    map.Add(original, copy);
    map.Add(source, copy.GetTransform());
    // Starts at 1 because the transform comes first and was copied above.
    for (std::size_t i = 1; i < original.Components().size(); ++i) {
        const Component& c = *original.Components()[i];
        auto clone = c.Clone();
        ENGINE_ASSERT(clone != nullptr, "a component of '" + original.Path() +
                                            "' cannot be cloned: derive it from Cloneable<T>");
        map.Add(c, *clone);
        clones.push_back(clone.get());
        copy.AddComponent(std::move(clone));
    }
    for (Transform* child : source.Children()) {
        GameObject& childCopy = CloneTree(child->GetGameObject(), &copy.GetTransform(), map, clones);
        // The child gets its own flag back at once, but stays inactive in the hierarchy as long as
        // the copied root is. Only Instantiate switches the root on.
        childCopy.SetActive(child->GetGameObject().IsActiveSelf());
    }
    return copy;
}

GameObject& World::Instantiate(const GameObject& original, Transform* parent) {
    return Instantiate(original, original.GetTransform().LocalPosition(),
                       original.GetTransform().LocalRotation(), parent, Space::Local);
}

GameObject& World::Instantiate(const GameObject& original, Vector3 position, float rotation,
                               Transform* parent, Space space) {
    CloneMap map;
    std::vector<Component*> clones;
    GameObject& copy = CloneTree(original, parent, map, clones);
    if (space == Space::World) {
        copy.GetTransform().SetPosition(position);
        copy.GetTransform().SetRotation(rotation);
    } else {
        copy.GetTransform().SetLocalPosition(position);
        copy.GetTransform().SetLocalRotation(rotation);
    }
    // Runs after the whole tree is copied, so that the map holds every pair, including references
    // to objects later in the tree. Activation follows, when references and placement are final.
    for (Component* c : clones) {
        c->OnCloned(map);
    }
    copy.SetActive(original.IsActiveSelf());
    return copy;
}

void World::Destroy(GameObject& object) {
    if (object.IsBeingDestroyed()) {
        return;
    }
    object.destroyRequested = true;
    // Queued as a handle: if the object is gone by the time FlushDestroys runs, the entry resolves
    // to null and is passed over.
    pendingDestroy.emplace_back(&object);
}

void World::Destroy(Component& component) {
    ENGINE_ASSERT(!dynamic_cast<Transform*>(&component), "destroy the object, not its transform");
    if (component.IsBeingDestroyed()) {
        return;
    }
    component.destroyRequested = true;
    pendingDestroy.emplace_back(&component);
}

void World::DestroyImmediate(GameObject& object) {
    DestroyNow(object);
}

void World::FlushDestroys() {
    // Destroying may queue more (OnDestroy destroying others); take them in rounds.
    while (!pendingDestroy.empty()) {
        // The batch is moved out because hooks may append to pendingDestroy, which would upset a
        // loop over it. A moved-from vector has no guaranteed content, hence the clear.
        auto batch = std::move(pendingDestroy);
        pendingDestroy.clear();
        for (const auto& handle : batch) {
            Object* target = handle.Get();
            if (auto* go = dynamic_cast<GameObject*>(target)) {
                DestroyNow(*go);
            } else if (auto* c = dynamic_cast<Component*>(target)) {
                DestroyComponentNow(*c);
            }
        }
    }
}

void World::DestroyComponentNow(Component& c) {
    if (c.destroying) {
        return;
    }
    // Set before any hook runs, so that a hook destroying the same component returns at the check
    // above. OnDestroy goes only to components that were awoken.
    c.destroying = true;
    if (c.enabledCalled) {
        DisableComponent(c);
    }
    routines.StopAll(&c);
    invokes.Cancel(&c);
    if (c.awoken) {
        c.OnDestroy();
    }
    auto& list = c.gameObject->components;
    // Erasing the owning pointer frees the component; c must not be touched after this.
    std::erase_if(list, [&](const auto& p) { return p.get() == &c; });
}

void World::DestroyNow(GameObject& object) {
    if (object.destroying) {
        return;
    }
    // Disable the whole subtree first, then tell every component it is going.
    object.destroying = true;
    object.RefreshActiveInHierarchy(object.activeInHierarchy);

    // The list is gathered parents first. For A with children B and C, and D under B, the stack
    // yields A, C, B, D; walked backwards below, it frees D, B, C, A.
    std::vector<GameObject*> subtree;
    std::vector<Transform*> stack{&object.GetTransform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        subtree.push_back(&t->GetGameObject());
        for (Transform* child : t->Children()) {
            stack.push_back(child);
        }
    }
    // Handles, because an OnDestroy may free other members of the subtree before their turn.
    std::vector<Handle<GameObject>> handles(subtree.begin(), subtree.end());
    for (const auto& handle : handles) {
        GameObject* go = handle.Get();
        if (!go) {
            continue;
        }
        go->destroying = true;
        // Goes by index and reads the size each time, so a component added by a hook is handled as
        // well.
        for (std::size_t i = 0; i < go->components.size(); ++i) {
            Component& c = *go->components[i];
            if (c.destroying) {
                continue;
            }
            c.destroying = true;
            if (c.enabledCalled) {
                DisableComponent(c);
            }
            routines.StopAll(&c);
            invokes.Cancel(&c);
            if (c.awoken && &c != go->transform) {
                c.OnDestroy();
            }
        }
    }
    object.GetTransform().SetParent(nullptr, false);
    // Deepest first, so that no object outlives its children's links to it.
    for (auto it = handles.rbegin(); it != handles.rend(); ++it) {
        GameObject* go = it->Get();
        if (go && go->scene) {
            // Taken out of the scene's list before it is freed, so destructors run with the list
            // already settled.
            auto owned = go->scene->Take(*go);
            owned.reset();
        }
    }
}

GameObject* World::FindObject(std::string_view pathSuffix, bool includeInactive) const {
    GameObject* found = nullptr;
    ForEachObject([&](GameObject& go) {
        // The walk has no early exit, so found keeps the first match: scenes in list order, kept
        // objects last. The last name is compared first, so Path is called only where it fits.
        // "Menu/Play" matches "Main/Menu/Play".
        if (!found && (includeInactive || go.IsActiveInHierarchy()) && !go.IsBeingDestroyed() &&
            LastSegment(pathSuffix) == go.name && EndsWithPath(go.Path(), pathSuffix)) {
            found = &go;
        }
    });
    return found;
}

void World::ForEachObject(const std::function<void(GameObject&)>& fn) const {
    for (const auto& scene : scenes) {
        // Objects that fn adds to this scene are visited too, as the size is read again. The outer
        // loop holds an iterator into scenes, so fn must not create or unload a scene.
        for (std::size_t i = 0; i < scene->objects.size(); ++i) {
            fn(*scene->objects[i]);
        }
    }
    for (std::size_t i = 0; i < persistent->objects.size(); ++i) {
        fn(*persistent->objects[i]);
    }
}

// Accepts null, and queues the object in its own world, which need not be the current one.
void Destroy(GameObject* object) {
    if (object) {
        object->GetWorld().Destroy(*object);
    }
}

void Destroy(Component* component) {
    if (component) {
        component->GetWorld().Destroy(*component);
    }
}

} // namespace engine
