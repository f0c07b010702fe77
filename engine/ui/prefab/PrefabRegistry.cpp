/*
 * Looks component types up by name, giving null for an unknown one, and creates the shared
 * registry with the engine's types on first use.
 */
#include "engine/ui/prefab/PrefabRegistry.h"

namespace engine {

PrefabRegistry::PrefabRegistry(bool withBuiltins) {
    if (withBuiltins) {
        RegisterBuiltinComponents(*this);
    }
}

PrefabRegistry& PrefabRegistry::Global() {
    static PrefabRegistry registry(true);
    return registry;
}

const PrefabRegistry::Entry* PrefabRegistry::Find(std::string_view name) const {
    auto it = entries.find(name);
    return it == entries.end() ? nullptr : &it->second;
}

} // namespace engine
