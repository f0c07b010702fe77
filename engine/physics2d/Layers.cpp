/*
 * Keeps one process-wide table of 32 layer names and 32 collision masks, built on first use and
 * shared by the static functions of Layers. An empty string marks a free slot, and names are found
 * by scanning the slots in order. Each mask holds one bit per layer it meets, and a pair is stored
 * in both layers' masks, so either side gives the same answer.
 */
#include "engine/physics2d/Layers.h"

#include "engine/base/Assert.h"
#include "engine/base/Log.h"

#include <array>
#include <string>

namespace engine {
namespace {

struct Table {
    std::array<std::string, Layers::Count> names;
    std::array<std::uint32_t, Layers::Count> masks;

    Table() { Reset(); }
    void Reset() {
        names.fill({});
        masks.fill(Layers::AllLayers);
        names[0] = "Default";
        names[1] = "UI";
    }
};

Table& table() {
    static Table t;
    return t;
}

bool InRange(int layer) {
    return layer >= 0 && layer < Layers::Count;
}

} // namespace

int Layers::NameToLayer(std::string_view name) {
    // Free slots hold empty strings, so without this check an empty name would match the first of
    // them, layer 2 in a fresh table.
    if (name.empty()) {
        return -1;
    }
    const auto& names = table().names;
    for (int i = 0; i < Count; ++i) {
        if (names[static_cast<std::size_t>(i)] == name) {
            return i;
        }
    }
    return -1;
}

std::string_view Layers::LayerToName(int layer) {
    // The view points into the table's own string, so it must not be kept across a rename of the
    // layer or a Reset.
    return InRange(layer) ? std::string_view(table().names[static_cast<std::size_t>(layer)])
                          : std::string_view();
}

int Layers::Define(std::string_view name) {
    if (name.empty()) {
        Log::Error("Layers: a layer needs a name");
        return -1;
    }
    if (const int existing = NameToLayer(name); existing >= 0) {
        return existing;
    }
    auto& names = table().names;
    for (int i = 1; i < Count; ++i) {
        if (names[static_cast<std::size_t>(i)].empty()) {
            names[static_cast<std::size_t>(i)] = name;
            return i;
        }
    }
    Log::Error("Layers: no free layer for '" + std::string(name) + "' (all 32 are named)");
    return -1;
}

bool Layers::Define(int layer, std::string_view name) {
    const std::string what =
        "Layers: cannot name layer " + std::to_string(layer) + " '" + std::string(name) + "': ";
    if (layer < 1 || layer >= Count) {
        Log::Error(what + "layers 1 to 31 can be named");
        return false;
    }
    if (name.empty()) {
        Log::Error(what + "the name is empty");
        return false;
    }
    // A layer may be given the name it already has: "UI" for layer 1 succeeds. A different unused
    // name replaces the old one, which then no longer resolves.
    if (const int existing = NameToLayer(name); existing >= 0 && existing != layer) {
        Log::Error(what + "layer " + std::to_string(existing) + " already has that name");
        return false;
    }
    table().names[static_cast<std::size_t>(layer)] = name;
    return true;
}

// Writes both masks because Physics2D::FindPairs tests only one side of a pair. SetCollision(3, 7,
// false) clears bit 7 in mask 3 and bit 3 in mask 7.
void Layers::SetCollision(int a, int b, bool collide) {
    ENGINE_ASSERT(InRange(a) && InRange(b), "layers are 0 to 31: look the layer up with Layers::NameToLayer");
    auto& masks = table().masks;
    const std::uint32_t bitA = 1u << a;
    const std::uint32_t bitB = 1u << b;
    if (collide) {
        masks[static_cast<std::size_t>(a)] |= bitB;
        masks[static_cast<std::size_t>(b)] |= bitA;
    } else {
        masks[static_cast<std::size_t>(a)] &= ~bitB;
        masks[static_cast<std::size_t>(b)] &= ~bitA;
    }
}

bool Layers::GetCollision(int a, int b) {
    ENGINE_ASSERT(InRange(a) && InRange(b), "layers are 0 to 31: look the layer up with Layers::NameToLayer");
    return (table().masks[static_cast<std::size_t>(a)] >> b) & 1u;
}

std::uint32_t Layers::CollisionMask(int layer) {
    return InRange(layer) ? table().masks[static_cast<std::size_t>(layer)] : 0u;
}

std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Error("Layers: no layer named '" + std::string(name) + "'");
            continue;
        }
        // "Default" and "UI" give bits 0 and 1, so the mask is 3.
        mask |= 1u << layer;
    }
    return mask;
}

void Layers::Reset() {
    table().Reset();
}

} // namespace engine
