#pragma once

#include "engine/object/Handle.h"

#include <unordered_map>

namespace engine {

/// From originals to their clones, handed to Component::OnCloned so that references inside a
/// cloned hierarchy can be pointed at the clones.
class CloneMap {
public:
    void Add(const Object& original, Object& clone) { map[Key(original.Id())] = &clone; }
    Object* Find(ObjectId original) const {
        auto it = map.find(Key(original));
        return it == map.end() ? nullptr : it->second;
    }
    /// The clone of the handle's target when it was cloned too, else the handle as it is.
    template <class T> Handle<T> Remap(Handle<T> h) const {
        if (Object* clone = Find(h.Id())) {
            return Handle<T>(static_cast<T*>(clone));
        }
        return h;
    }

private:
    static std::uint64_t Key(ObjectId id) { return (std::uint64_t(id.generation) << 32) | id.index; }
    std::unordered_map<std::uint64_t, Object*> map;
};

} // namespace engine
