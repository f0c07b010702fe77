#pragma once

#include <algorithm>
#include <functional>
#include <vector>

namespace engine {

/// A list of listeners called in the order they were added (a button's onClick, a slider's
/// onValueChanged). Listeners may add or remove listeners while being called; the change applies
/// from the next call.
template <class... Args> class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    /// Adds a listener; the returned id removes it.
    int AddListener(Listener listener) {
        listeners.push_back({nextId, std::move(listener)});
        return nextId++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners.clear(); }
    std::size_t ListenerCount() const { return listeners.size(); }

    void Invoke(Args... args) const {
        const std::vector<Entry> snapshot = listeners;
        for (const Entry& e : snapshot) {
            e.fn(args...);
        }
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners;
    int nextId = 1;
};

} // namespace engine
