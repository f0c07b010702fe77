#pragma once

#include "engine/base/Math.h"
#include "engine/ui/prefab/PrefabRegistry.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class World;

/// One component of a prefab object: its registered type and its settings (validated).
struct PrefabComponent {
    std::string type;
    nlohmann::json settings; // the fields besides "type" and "enabled"
    bool enabled = true;
    std::string where; // "file: json.path" for errors
};

/// One object of a prefab tree, with any included prefab already expanded.
struct PrefabNode {
    std::string name;
    bool active = true;
    int layer = 0;
    /// A RectTransform (UI) rather than a plain Transform.
    bool rect = false;
    // RectTransform placement.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position{0, 0};
    Vector2 size{100, 100};
    // Plain Transform (rect objects use `position3` only through `position`).
    Vector3 position3{0, 0, 0};
    float rotation = 0;
    Vector3 scale{1, 1, 1};
    std::vector<PrefabComponent> components;
    std::vector<PrefabNode> children;
};

/// A parsed, validated prefab file.
struct Prefab {
    /// The file it came from, relative to the assets folder ("panels/MainScreen.json").
    std::string source;
    std::string assetsDir;
    PrefabNode root;
    /// The registry its component types were checked against.
    const PrefabRegistry* registry = nullptr;
};

/// A loaded prefab, or why it could not be loaded ("panels/A.json: children[2].color: ...").
struct PrefabLoadResult {
    std::shared_ptr<const Prefab> prefab;
    std::string error;
    explicit operator bool() const { return prefab != nullptr; }
};

/// Reads, parses and validates `path` (relative to `assetsDir`; ".." and absolute paths are
/// refused) and caches the result: loading the same path again returns the cached prefab.
PrefabLoadResult LoadPrefab(std::string_view path, const std::string& assetsDir,
                            const PrefabRegistry& registry = PrefabRegistry::Global());
/// Parses and validates prefab text named `sourceName` (not cached); includes are read from
/// `assetsDir`.
PrefabLoadResult ParsePrefab(std::string_view json, std::string_view sourceName, const std::string& assetsDir,
                             const PrefabRegistry& registry = PrefabRegistry::Global());
/// Forgets every cached prefab (after the files changed).
void ClearPrefabCache();

/// Builds the prefab's object tree under `parent` (or as a root of the active scene). Every
/// component gets its settings before any object of the tree wakes.
GameObject& Instantiate(const Prefab& prefab, World& world, Transform* parent = nullptr);

/// Fuzzing entry: parses any bytes as a prefab; never crashes. Returns 0.
int FuzzLoadPrefab(const std::uint8_t* data, std::size_t size);

} // namespace engine
