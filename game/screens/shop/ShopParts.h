#pragma once

#include "engine/base/Log.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"

#include <functional>
#include <string>
#include <string_view>

// Binding a shop panel's parts by name path. A template that lacks a part is a content error worth
// a log line, never a crash: the panel carries on without that part.
namespace game::shop {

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

} // namespace game::shop
