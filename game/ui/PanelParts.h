#pragma once

#include "engine/base/Log.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Binding a panel's parts by name path. A template that lacks a part is a content error worth a
// log line, never a crash: the panel carries on without that part.
namespace game::parts {

/// The object at `path` below `owner`'s object, or null with an error naming the owner and path.
inline engine::GameObject* PartObject(const engine::Component& owner, std::string_view path) {
    if (engine::Transform* t = owner.GetTransform().Find(path)) {
        return &t->GetGameObject();
    }
    engine::Log::Error("[" + owner.GetGameObject().name + "] the template has no part " + std::string(path));
    return nullptr;
}

/// The component T on the object at `path` below `owner`, or an empty handle (with an error).
template <class T> engine::Handle<T> Part(const engine::Component& owner, std::string_view path) {
    engine::GameObject* go = PartObject(owner, path);
    T* found = go ? go->GetComponent<T>() : nullptr;
    if (go && !found) {
        engine::Log::Error("[" + owner.GetGameObject().name + "] part " + std::string(path) +
                           " lacks the expected component");
    }
    return engine::Handle<T>(found);
}

/// Adds `handler` to the clicks of the button at `path` (named after its handler); the button or null.
inline engine::Handle<engine::Button> Bind(const engine::Component& owner, std::string_view path,
                                           std::function<void()> handler) {
    engine::Handle<engine::Button> button = Part<engine::Button>(owner, path);
    if (engine::Button* b = button.Get()) {
        b->onClick.AddListener(std::move(handler));
    }
    return button;
}

/// Shows or hides an object that may be missing.
inline void SetShown(engine::GameObject* go, bool shown) {
    if (go) {
        go->SetActive(shown);
    }
}

/// Shows or hides the object of a component that may be missing.
inline void SetShown(engine::Component* c, bool shown) {
    if (c) {
        c->GetGameObject().SetActive(shown);
    }
}

/// Shows or hides an object that may be missing or gone.
inline void SetShown(const engine::Handle<engine::GameObject>& part, bool shown) {
    SetShown(part.Get(), shown);
}

/// Sets a button that may be missing interactable or not.
inline void SetInteractable(const engine::Handle<engine::Button>& button, bool interactable) {
    if (engine::Button* b = button.Get()) {
        b->interactable = interactable;
    }
}

/// Shows the look at `index` of `looks` and hides the others (a picture standing for a sprite).
inline void ShowLook(const std::vector<engine::Handle<engine::GameObject>>& looks, int index) {
    for (std::size_t i = 0; i < looks.size(); ++i) {
        if (engine::GameObject* go = looks[i].Get()) {
            go->SetActive(static_cast<int>(i) == index);
        }
    }
}

/// The looks named `names` below the object at `path` (each missing one logged).
inline std::vector<engine::Handle<engine::GameObject>>
Looks(const engine::Component& owner, const std::string& path, std::initializer_list<const char*> names) {
    std::vector<engine::Handle<engine::GameObject>> looks;
    for (const char* name : names) {
        looks.emplace_back(PartObject(owner, path + "/" + name));
    }
    return looks;
}

} // namespace game::parts
