#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace engine {

/// A typed multicast event with no or one argument (any number, in fact).
///
/// - A listener is a target object and one of its methods, or a callable under a key the caller
///   chooses. Adding a listener that is already registered does nothing.
/// - Dispatch calls every listener synchronously, the most recently added first. Listeners added
///   during a dispatch are not called by it; listeners removed during it are not called after.
template <class... Args> class Relay {
public:
    using Callback = std::function<void(Args...)>;

    /// Adds `target->method`; false (and no change) when that pair is already registered.
    template <class T> bool AddListener(T* target, void (T::*method)(Args...)) {
        Identity id = IdentityOf(target, method);
        if (Find(id) >= 0) {
            return false;
        }
        listeners.push_back(
            {id, std::make_shared<Callback>([target, method](Args... args) { (target->*method)(args...); }),
             false});
        return true;
    }
    /// Removes `target->method`; false when it was not registered.
    template <class T> bool RemoveListener(T* target, void (T::*method)(Args...)) {
        return RemoveAt(Find(IdentityOf(target, method)));
    }
    /// Adds a callable identified by `key` (typically the owner); refused when the key is present.
    bool AddListener(const void* key, Callback fn) {
        Identity id{key, typeid(void), {}, 0};
        if (Find(id) >= 0) {
            return false;
        }
        listeners.push_back({id, std::make_shared<Callback>(std::move(fn)), false});
        return true;
    }
    bool RemoveListener(const void* key) { return RemoveAt(Find(Identity{key, typeid(void), {}, 0})); }
    /// Removes every listener registered for `target`, whatever its method.
    void RemoveListenersOf(const void* target) {
        for (std::size_t i = 0; i < listeners.size(); ++i) {
            if (!listeners[i].removed && listeners[i].id.target == target) {
                RemoveAt(static_cast<int>(i));
            }
        }
    }
    void RemoveAllListeners() {
        for (std::size_t i = 0; i < listeners.size(); ++i) {
            RemoveAt(static_cast<int>(i));
        }
    }

    /// Calls every listener, newest first, before returning.
    void Dispatch(Args... args) {
        ++dispatching;
        for (std::size_t i = listeners.size(); i-- > 0;) {
            if (!listeners[i].removed) {
                // The callable is held for the call (a count, not a copy: nothing is allocated),
                // since the listener may remove itself, or everything, while it runs.
                const std::shared_ptr<const Callback> call = listeners[i].call;
                (*call)(args...);
            }
        }
        if (--dispatching == 0 && hasRemoved) {
            std::erase_if(listeners, [](const Listener& l) { return l.removed; });
            hasRemoved = false;
        }
    }

    int ListenerCount() const {
        int n = 0;
        for (const auto& l : listeners) {
            n += l.removed ? 0 : 1;
        }
        return n;
    }

private:
    struct Identity {
        const void* target;
        std::type_index methodType;
        std::array<unsigned char, 32> method;
        std::size_t methodSize;

        bool operator==(const Identity& o) const {
            return target == o.target && methodType == o.methodType && methodSize == o.methodSize &&
                   std::memcmp(method.data(), o.method.data(), methodSize) == 0;
        }
    };
    struct Listener {
        Identity id;
        std::shared_ptr<const Callback> call; // shared by copies of the relay; never changed once added
        bool removed;
    };

    template <class T, class M> static Identity IdentityOf(T* target, M method) {
        static_assert(sizeof(M) <= 32, "member function pointer too large for a relay identity");
        Identity id{static_cast<const void*>(target), typeid(M), {}, sizeof(M)};
        std::memcpy(id.method.data(), &method, sizeof(M));
        return id;
    }

    int Find(const Identity& id) const {
        for (std::size_t i = 0; i < listeners.size(); ++i) {
            if (!listeners[i].removed && listeners[i].id == id) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    bool RemoveAt(int index) {
        if (index < 0 || listeners[static_cast<std::size_t>(index)].removed) {
            return false;
        }
        if (dispatching > 0) {
            listeners[static_cast<std::size_t>(index)].removed = true;
            hasRemoved = true;
        } else {
            listeners.erase(listeners.begin() + index);
        }
        return true;
    }

    std::vector<Listener> listeners;
    int dispatching = 0;
    bool hasRemoved = false;
};

} // namespace engine
