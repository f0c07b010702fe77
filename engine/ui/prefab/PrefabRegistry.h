#pragma once

#include "engine/object/Component.h"
#include "engine/render/Bitmap.h"
#include "engine/ui/prefab/PrefabFields.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Component types a prefab may name, each with a factory that makes the component and reads its
/// settings. One process-wide registry (Global()) holds the engine's types from the start; the
/// game adds its own at start-up (registering a name again replaces it, so it is harmless).
/// Tests may build their own registry and pass it to LoadPrefab.
///
///     registry.Register<MainScreen>("MainScreen", [](MainScreen& c, const PrefabFields& f) {
///         f.ReadWith("animIn", c.animIn, game::FromString<UIPanel::ANIM_IN>);
///         f.Read("animInTime", c.animInTime);
///     });
class PrefabRegistry {
public:
    struct Entry {
        /// A new, detached component of the type.
        std::function<std::unique_ptr<Component>()> make;
        /// Reads the settings into a component made by `make`.
        std::function<void(Component&, const PrefabFields&)> apply;
    };

    /// An empty registry; `withBuiltins` adds the engine's component types.
    explicit PrefabRegistry(bool withBuiltins = true);

    /// The process-wide registry with the engine's component types.
    static PrefabRegistry& Global();

    /// Registers `name` for T (default-constructible); `apply` is void(T&, const PrefabFields&).
    template <class T, class Apply> void Register(std::string name, Apply apply) {
        Entry e;
        e.make = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        e.apply = [apply = std::move(apply)](Component& c, const PrefabFields& f) {
            apply(static_cast<T&>(c), f);
        };
        entries[std::move(name)] = std::move(e);
    }
    /// Registers `name` for T with no settings.
    template <class T> void Register(std::string name) {
        Register<T>(std::move(name), [](T&, const PrefabFields&) {});
    }

    const Entry* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }

private:
    std::map<std::string, Entry, std::less<>> entries;
};

/// Reads an image file into pixels, or gives nullopt with `error` set (the app installs one that
/// knows PNG; without one, prefabs that name a sprite fail to load with a clear error).
using PrefabBitmapLoader = std::function<std::optional<Bitmap>(const std::string& path, std::string& error)>;
void SetPrefabBitmapLoader(PrefabBitmapLoader loader);

/// Adds the engine's component types (Canvas, Image, Text, …) to `registry`.
void RegisterBuiltinComponents(PrefabRegistry& registry);

} // namespace engine
