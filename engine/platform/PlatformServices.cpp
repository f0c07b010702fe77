#include "engine/platform/PlatformServices.h"

#include "engine/base/Assert.h"

#include <algorithm>

namespace engine {

int PauseHook::Add(Listener listener) {
    ENGINE_ASSERT(listener, "PauseHook::Add needs a callable listener; pass a lambda or bound member");
    int id = nextId++;
    listeners.push_back({id, std::move(listener)});
    return id;
}

void PauseHook::Remove(int id) {
    std::erase_if(listeners, [id](const Entry& entry) { return entry.id == id; });
}

void PauseHook::Notify(bool value) {
    if (value == paused) {
        return;
    }
    paused = value;
    // Listeners may add or remove listeners: walk a copy of the ids, skip those removed meanwhile,
    // and leave ones added meanwhile for the next change.
    std::vector<int> ids;
    ids.reserve(listeners.size());
    for (const auto& entry : listeners) {
        ids.push_back(entry.id);
    }
    for (int id : ids) {
        auto it =
            std::find_if(listeners.begin(), listeners.end(), [id](const Entry& e) { return e.id == id; });
        if (it != listeners.end()) {
            Listener fn = it->fn; // the entry may be erased while it runs
            fn(value);
        }
    }
}

} // namespace engine
