#pragma once

#include "engine/base/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

/// One corner of a mesh triangle: position in the skeleton's local units (y up) and a straight
/// (not premultiplied) colour.
struct MeshVertex {
    Vector2 position;
    Color color;
};

/// Triangles (three indices each) to be drawn in index order, which is slot order.
struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
};

} // namespace engine
