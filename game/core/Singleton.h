#pragma once

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/object/World.h"

#include <atomic>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

namespace game {

/// Base of every long-lived manager: a component with one live instance per type, reached as
/// `Singleton<T>::Instance()`. A manager placed in a scene records itself when it is created;
/// one that no loaded scene holds is created on first access, on an object named
/// "(singleton) <TypeName>". Either way its object survives scene loads.
///
///     class GameManager : public Singleton<GameManager> {
///     public:
///         static constexpr const char* TypeName = "GameManager";
///     };
template <class T> class Singleton : public engine::Component {
public:
    /// The manager of type T, or null (with a warning each time) once the application is quitting.
    static T* Instance();

    /// The live manager of type T, or null; never creates one and never warns. For leaving a
    /// manager alone while the application quits, e.g. removing a listener from the event hub.
    static T* Existing() { return applicationIsQuitting ? nullptr : instance.Get(); }

    /// Quit hook: from now on no instance of T is handed out or created.
    void OnApplicationQuit() override { applicationIsQuitting = true; }

protected:
    /// Creation hook: records this as the instance (replacing any earlier one) and keeps the
    /// object across scene loads. Managers that override it call this one first.
    void Awake() override {
        instance = static_cast<T*>(this);
        GetWorld().DontDestroyOnLoad(GetGameObject());
    }

private:
    static inline engine::Handle<T> instance;
    // Recursive, because creating T runs its creation hook, which may reach other managers and
    // back; a manager's lookups all run on the main thread.
    static inline std::recursive_mutex lock;
    static inline std::atomic<bool> applicationIsQuitting{false};
};

template <class T> T* Singleton<T>::Instance() {
    static_assert(std::is_base_of_v<Singleton<T>, T>, "T must derive from Singleton<T>");
    if (applicationIsQuitting) {
        engine::Log::Warning(std::string("[Singleton] Instance '") + T::TypeName +
                             "' already destroyed on application quit. Won't create again - returning null.");
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!instance) {
        engine::World* world = engine::World::Current();
        ENGINE_ASSERT(world != nullptr,
                      "managers live in a world: create an engine::World before reaching one");
        const std::vector<T*> found = world->FindObjectsOfType<T>();
        if (!found.empty()) {
            instance = found.front();
            world->DontDestroyOnLoad(found.front()->GetGameObject());
        }
        if (found.size() > 1) {
            engine::Log::Error("[Singleton] Something went really wrong  - there should never be more than 1 "
                               "singleton! Reopening the scene might fix it.");
            return instance.Get();
        }
        if (!instance && !applicationIsQuitting) {
            engine::GameObject& holder = world->CreateObject(std::string("(singleton) ") + T::TypeName);
            instance = &holder.AddComponent<T>();
            world->DontDestroyOnLoad(holder);
        }
    }
    return instance.Get();
}

} // namespace game
