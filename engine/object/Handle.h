#pragma once

#include "engine/object/Object.h"

#include <type_traits>

namespace engine {

/// A weak reference to a game object or component. It never keeps its target alive and
/// reads as null once the target is destroyed, so holders can tell a dead object from a live one.
template <class T> class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : id(target ? static_cast<const Object*>(target)->Id() : ObjectId{}) {}
    Handle(T& target) : Handle(&target) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Handle(const Handle<U>& other) : Handle(other.Get()) {}

    /// The target, or null when it is gone (or the handle was never set).
    T* Get() const { return static_cast<T*>(Object::Resolve(id)); }
    bool IsValid() const { return Get() != nullptr; }
    explicit operator bool() const { return IsValid(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    ObjectId Id() const { return id; }
    void Reset() { id = {}; }

    bool operator==(const Handle& other) const { return id == other.id; }
    bool operator==(std::nullptr_t) const { return !IsValid(); }

private:
    ObjectId id;
};

} // namespace engine
