/*
 * Moves ownership of game objects in and out of a scene's flat list, keeping each object's back
 * pointer in step with the list that holds it.
 */
#include "engine/object/Scene.h"

#include "engine/object/GameObject.h"

#include <algorithm>

namespace engine {

Scene::Scene(std::string name_, int buildIndex_) : name(std::move(name_)), buildIndex(buildIndex_) {}

Scene::~Scene() = default;

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& object : objects) {
        if (!object->GetTransform().Parent()) {
            roots.push_back(object.get());
        }
    }
    return roots;
}

void Scene::Insert(std::unique_ptr<GameObject> object) {
    object->scene = this;
    objects.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Take(GameObject& object) {
    auto it = std::find_if(objects.begin(), objects.end(), [&](const auto& o) { return o.get() == &object; });
    if (it == objects.end()) {
        return nullptr;
    }
    // Moved out before the erase, which would otherwise destroy the object. From here the caller
    // owns it, and dropping the result frees it.
    std::unique_ptr<GameObject> taken = std::move(*it);
    objects.erase(it);
    taken->scene = nullptr;
    return taken;
}

} // namespace engine
