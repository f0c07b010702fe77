/*
 * Paints coloured triangles into a float RGB buffer on the CPU and saves the result as an image.
 * Draw takes a mesh's indices three at a time and hands each triangle to Triangle, which maps it
 * to pixels and blends it over what the buffer already holds. There is no depth test, so the order
 * of the triangles and of the Draw calls decides what ends up on top. Values stay as floats until
 * WritePpm turns them into bytes.
 */
#include "tools/artgen/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace artgen {

Canvas::Canvas(int w, int h, engine::Color bg) : width(w), height(h), rgb(std::size_t(w) * h * 3) {
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = bg.r;
        rgb[i + 1] = bg.g;
        rgb[i + 2] = bg.b;
    }
}

void Canvas::Draw(const engine::Mesh& mesh, float scale, float ox, float oy) {
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Triangle(mesh.vertices[mesh.indices[i]], mesh.vertices[mesh.indices[i + 1]],
                 mesh.vertices[mesh.indices[i + 2]], scale, ox, oy);
    }
}

void Canvas::Triangle(const engine::MeshVertex& a, const engine::MeshVertex& b, const engine::MeshVertex& c,
                      float scale, float ox, float oy) {
    const float x0 = a.position.x * scale + ox, y0 = oy - a.position.y * scale;
    const float x1 = b.position.x * scale + ox, y1 = oy - b.position.y * scale;
    const float x2 = c.position.x * scale + ox, y2 = oy - c.position.y * scale;
    // Twice the signed area, negative for one winding. The weights below divide by it, so both
    // windings give positive weights inside; a sliver near zero would make that division blow up.
    const float area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
    if (std::fabs(area) < 1e-8f) {
        return;
    }
    // Clamping the box to the canvas keeps every index into rgb in range. A triangle wholly off
    // one side gets a minimum above its maximum, so the loops don't run.
    const int minX = std::max(0, int(std::floor(std::min({x0, x1, x2}))));
    const int maxX = std::min(width - 1, int(std::ceil(std::max({x0, x1, x2}))));
    const int minY = std::max(0, int(std::floor(std::min({y0, y1, y2}))));
    const int maxY = std::min(height - 1, int(std::ceil(std::max({y0, y1, y2}))));
    for (int py = minY; py <= maxY; ++py) {
        for (int px = minX; px <= maxX; ++px) {
            const float sx = px + 0.5f, sy = py + 0.5f;
            const float w0 = ((x1 - sx) * (y2 - sy) - (x2 - sx) * (y1 - sy)) / area;
            const float w1 = ((x2 - sx) * (y0 - sy) - (x0 - sx) * (y2 - sy)) / area;
            const float w2 = 1 - w0 - w1;
            if (w0 < 0 || w1 < 0 || w2 < 0) {
                continue;
            }
            const float alpha = w0 * a.color.a + w1 * b.color.a + w2 * c.color.a;
            if (alpha <= 0) {
                continue;
            }
            float* p = &rgb[(std::size_t(py) * width + px) * 3];
            const float r = w0 * a.color.r + w1 * b.color.r + w2 * c.color.r;
            const float g = w0 * a.color.g + w1 * b.color.g + w2 * c.color.g;
            const float bl = w0 * a.color.b + w1 * b.color.b + w2 * c.color.b;
            // Moves the pixel towards the source by alpha: 0.2 under a source of 1.0 at alpha 0.5
            // becomes 0.6.
            p[0] += (r - p[0]) * alpha;
            p[1] += (g - p[1]) * alpha;
            p[2] += (bl - p[2]) * alpha;
        }
    }
}

void Canvas::Blit(const Canvas& other, int x, int y) {
    for (int j = 0; j < other.height; ++j) {
        for (int i = 0; i < other.width; ++i) {
            const int tx = x + i, ty = y + j;
            // Clipped pixel by pixel, so x and y may be negative or reach past the far edges.
            if (tx < 0 || ty < 0 || tx >= width || ty >= height) {
                continue;
            }
            for (int k = 0; k < 3; ++k) {
                rgb[(std::size_t(ty) * width + tx) * 3 + k] =
                    other.rgb[(std::size_t(j) * other.width + i) * 3 + k];
            }
        }
    }
}

bool Canvas::WritePpm(const std::string& path) const {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        return false;
    }
    std::fprintf(f, "P6\n%d %d\n255\n", width, height);
    std::vector<unsigned char> bytes(rgb.size());
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        bytes[i] = static_cast<unsigned char>(std::lround(std::clamp(rgb[i], 0.0f, 1.0f) * 255));
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so that the file is closed even after a short write, and its result
    // counts because buffered bytes may only fail to reach the disk then.
    return std::fclose(f) == 0 && ok;
}

} // namespace artgen
