#pragma once

#include <cstdint>
#include <string>

namespace engine {

/// A generational id: the slot of a live object and the generation it was given.
/// The zero value is null; an id outlives its object and then resolves to nothing.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    bool IsNull() const { return generation == 0; }
    bool operator==(const ObjectId&) const = default;
};

/// Base of everything that lives in a scene and can be destroyed: game objects and components.
/// Each object holds a slot in the process-wide registry, which is what handles resolve through.
class Object {
public:
    Object();
    /// A copy gets a slot of its own; only the name is copied.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId Id() const { return id; }

    std::string name;

    /// The live object with this id, or null once it has been destroyed.
    static Object* Resolve(ObjectId id);
    /// Number of live objects (for tests and leak checks).
    static std::size_t LiveCount();

private:
    ObjectId id;
};

} // namespace engine
