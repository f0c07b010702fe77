#pragma once

#include "engine/skeleton/SkeletonMesh.h"

#include <string>
#include <vector>

namespace artgen {

/// A software canvas that draws coloured triangles with straight-alpha "over" blending, for
/// looking at skeletons without a window.
class Canvas {
public:
    Canvas(int width, int height, engine::Color background);

    /// Draws `mesh` mapped by screen = (x * scale + offsetX, offsetY - y * scale).
    void Draw(const engine::Mesh& mesh, float scale, float offsetX, float offsetY);
    /// Copies `other` in with its top-left corner at (x, y).
    void Blit(const Canvas& other, int x, int y);
    /// Binary PPM (P6).
    bool WritePpm(const std::string& path) const;

    int Width() const { return width; }
    int Height() const { return height; }

private:
    void Triangle(const engine::MeshVertex& a, const engine::MeshVertex& b, const engine::MeshVertex& c,
                  float scale, float ox, float oy);
    int width, height;
    std::vector<float> rgb; // linear 0..1, three per pixel
};

} // namespace artgen
