#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

/// Named object layers (0 to 31) and which pairs of layers report contacts. Process-wide,
/// like the project's layer settings: "Default" is layer 0 and "UI" layer 1 from the start,
/// and every pair of layers collides until told otherwise.
class Layers {
public:
    static constexpr int Count = 32;
    /// A mask with every layer in it.
    static constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;

    /// The layer named `name`, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    /// The name of `layer`; empty when it has none or is out of range.
    static std::string_view LayerToName(int layer);
    /// Names the first free layer `name` and returns it; a name already given returns its layer.
    /// An empty name or a full table is reported as an error and returns -1.
    static int Define(std::string_view name);
    /// Names `layer` (1 to 31) `name`; false, with an error, when the layer is out of range,
    /// is "Default", or the name is empty or already names another layer.
    static bool Define(int layer, std::string_view name);

    /// Lets layers `a` and `b` report contacts with each other (true) or not.
    static void SetCollision(int a, int b, bool collide);
    static bool GetCollision(int a, int b);
    /// The layers `layer` collides with, one bit per layer.
    static std::uint32_t CollisionMask(int layer);
    /// A mask of the named layers; unknown names are reported and left out.
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);

    /// Back to the start-up table: "Default" and "UI" only, every pair colliding.
    static void Reset();
};

} // namespace engine
