/*
 * Gives each Object a slot in a process-wide table on construction and takes it back on
 * destruction, so that an id is checked against the table before it yields a pointer. Freed slots
 * are reused under a new generation, which stops older ids from resolving.
 */
#include "engine/object/Object.h"

#include "engine/base/Assert.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

// Main thread only. Slot 0 is never used, so {0, 0} stays null.
struct Registry {
    std::vector<Slot> slots{Slot{}};
    std::vector<std::uint32_t> freeSlots;
    std::size_t live = 0;
};

Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

ObjectId Register(Object* object) {
    Registry& r = GetRegistry();
    std::uint32_t index;
    if (!r.freeSlots.empty()) {
        index = r.freeSlots.back();
        r.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(r.slots.size());
        r.slots.push_back(Slot{});
    }
    r.slots[index].object = object;
    ++r.live;
    return ObjectId{index, r.slots[index].generation};
}

// The generation moves on before the slot can be reused: after {5, 1} is freed the next object
// there gets {5, 2}, so Resolve({5, 1}) sees a mismatch and returns null.
void Unregister(ObjectId id) {
    Registry& r = GetRegistry();
    Slot& slot = r.slots[id.index];
    ENGINE_ASSERT(slot.generation == id.generation, "object registry out of step: an object was freed twice");
    slot.object = nullptr;
    // Generation 0 would read as null; skip it when the counter wraps.
    if (++slot.generation == 0) {
        slot.generation = 1;
    }
    r.freeSlots.push_back(id.index);
    --r.live;
}

} // namespace

Object::Object() : id(Register(this)) {}

// The name is copied before the slot is taken (member order), so a failed string copy leaves no
// entry behind.
Object::Object(const Object& other) : name(other.name), id(Register(this)) {}

Object::~Object() {
    Unregister(id);
}

Object* Object::Resolve(ObjectId id) {
    if (id.IsNull()) {
        return nullptr;
    }
    Registry& r = GetRegistry();
    if (id.index >= r.slots.size()) {
        return nullptr;
    }
    const Slot& slot = r.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

std::size_t Object::LiveCount() {
    return GetRegistry().live;
}

} // namespace engine
