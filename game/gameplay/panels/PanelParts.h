#pragma once

#include "engine/base/Log.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"

#include <functional>
#include <string>
#include <string_view>

namespace game {

/// The component T on the part of `owner`'s object at name path `path` ("Top/txtScore"), or null
/// with an error naming the panel and the path (the panel's template lacks that part).
template <class T> T* FindPart(const engine::Component& owner, std::string_view path) {
    engine::Transform* t = owner.GetTransform().Find(path);
    T* part = t ? t->GetGameObject().template GetComponent<T>() : nullptr;
    if (!part) {
        engine::Log::Error(owner.GetGameObject().name + ": the template has no part \"" + std::string(path) +
                           "\" of the expected kind");
    }
    return part;
}

/// Binds the button at `path` to `handler`; returns the button (null when missing).
inline engine::Button* BindButton(const engine::Component& owner, std::string_view path,
                                  std::function<void()> handler) {
    engine::Button* button = FindPart<engine::Button>(owner, path);
    if (button) {
        button->onClick.AddListener([handler = std::move(handler)] { handler(); });
    }
    return button;
}

/// Shows or hides the object of a part that may be missing.
template <class T> void SetPartActive(T* part, bool active) {
    if (part) {
        part->GetGameObject().SetActive(active);
    }
}
inline void SetPartActive(engine::GameObject* part, bool active) {
    if (part) {
        part->SetActive(active);
    }
}

} // namespace game
