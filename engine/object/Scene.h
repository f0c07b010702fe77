#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

/// A set of objects loaded together. It owns its objects, roots and descendants alike.
class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name; }
    /// Place in the application's scene list; -1 for scenes that are not in it.
    int BuildIndex() const { return buildIndex; }
    bool IsLoaded() const { return loaded; }

    /// The root objects, in creation order.
    std::vector<GameObject*> RootObjects() const;
    std::size_t ObjectCount() const { return objects.size(); }
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects; }

private:
    friend class World;
    void Insert(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Take(GameObject& object);

    std::string name;
    int buildIndex;
    bool loaded = true;
    std::vector<std::unique_ptr<GameObject>> objects;
};

} // namespace engine
