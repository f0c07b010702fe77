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

namespace game {

/// The object at `path` below `owner`'s object ("Top/Gold"), or null with an error naming the
/// panel and the path: a template that lacks a part is a content error worth seeing.
inline engine::GameObject* FindPartObject(const engine::Component& owner, std::string_view path) {
    if (engine::Transform* t = owner.GetTransform().Find(path)) {
        return &t->GetGameObject();
    }
    engine::Log::Error("[" + owner.GetGameObject().name + "] has no part " + std::string(path));
    return nullptr;
}

/// The component T on the object at `path` below `owner`, or null (with an error).
template <class T> engine::Handle<T> FindPart(const engine::Component& owner, std::string_view path) {
    engine::GameObject* go = FindPartObject(owner, path);
    T* found = go ? go->GetComponent<T>() : nullptr;
    if (go && !found) {
        engine::Log::Error("[" + owner.GetGameObject().name + "] part " + std::string(path) +
                           " lacks the expected component");
    }
    return engine::Handle<T>(found);
}

/// Adds `handler` to the click listeners of the button at `path` below `owner` (the button is
/// named after its handler, e.g. "Buttons/OnClickPlay"). Returns the button, or null.
inline engine::Button* BindButton(const engine::Component& owner, std::string_view path,
                                  std::function<void()> handler) {
    engine::Button* button = FindPart<engine::Button>(owner, path).Get();
    if (button) {
        button->onClick.AddListener(std::move(handler));
    }
    return button;
}

} // namespace game
