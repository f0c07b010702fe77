/*
 * Draws triangles on the CPU into a frame held in memory. Clip rectangles and vertex positions
 * arrive in units that `scale` turns into frame pixels. Textures are copied into a map under
 * increasing ids; DrawTriangles looks one up, converts the vertices into a scratch buffer and
 * passes each index triple to the raster code with the current clip. ReadFrame copies the result
 * out.
 */
#include "engine/render/raster/SoftwareRasterDevice.h"

#include "engine/base/Assert.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

// Sizes below 1 are raised to 1, so the frame always has a pixel. The clip reads the frame's size,
// so `frame` has to be declared before `clip` in the class.
SoftwareRasterDevice::SoftwareRasterDevice(int width, int height, float scale_)
    : frame(std::max(width, 1), std::max(height, 1)), scale(scale_), clip{0, 0, frame.width, frame.height} {}

void SoftwareRasterDevice::Resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == frame.width && height == frame.height) {
        return;
    }
    // A real size change drops the drawn pixels and any clip rectangle; asking for the current
    // size keeps both.
    frame = raster::RasterImage(width, height);
    clip = {0, 0, frame.width, frame.height};
}

TextureId SoftwareRasterDevice::CreateTexture(int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) {
        return 0;
    }
    raster::RasterImage image(width, height);
    // Reads width * height * 4 bytes with no row padding, so a 2 by 3 texture needs 24 bytes at
    // `rgba`.
    std::memcpy(image.pixels.data(), rgba, image.pixels.size() * sizeof(raster::Pixel));
    const TextureId id = nextTexture++;
    textures.emplace(id, std::move(image));
    return id;
}

void SoftwareRasterDevice::DestroyTexture(TextureId texture) {
    textures.erase(texture);
}

void SoftwareRasterDevice::Clear(Color color) {
    // Fills the whole frame, whatever the clip rectangle is.
    std::fill(frame.pixels.begin(), frame.pixels.end(), raster::PackColor(color));
}

void SoftwareRasterDevice::SetClipRect(std::optional<Rect> rect) {
    if (!rect) {
        clip = {0, 0, frame.width, frame.height};
        return;
    }
    // Whole pixels touched by the rectangle, as the GPU device rounds it.
    const int x0 = static_cast<int>(std::floor(rect->x * scale));
    // At scale 2, a y range of 1.3 to 2.3 becomes 2.6 to 4.6, then rows 2 up to but not including
    // 5.
    const int y0 = static_cast<int>(std::floor(rect->y * scale));
    const int x1 = static_cast<int>(std::ceil(rect->XMax() * scale));
    const int y1 = static_cast<int>(std::ceil(rect->YMax() * scale));
    // Clamping both ends keeps drawing inside the frame; a rectangle wholly outside collapses to
    // an empty box, which DrawTriangles skips.
    clip = {std::clamp(x0, 0, frame.width), std::clamp(y0, 0, frame.height), std::clamp(x1, 0, frame.width),
            std::clamp(y1, 0, frame.height)};
}

void SoftwareRasterDevice::DrawTriangles(TextureId texture, std::span<const RenderVertex> vertices,
                                         std::span<const std::uint32_t> indices) {
    if (vertices.empty() || indices.size() < 3 || clip.Empty()) {
        return;
    }
    const raster::RasterImage* image = nullptr;
    if (texture) {
        auto it = textures.find(texture);
        if (it == textures.end()) {
            // An unknown id draws nothing, whereas id 0 draws with vertex colours and no image.
            return;
        }
        image = &it->second;
    }
    const float texW = image ? static_cast<float>(image->width) : 0;
    const float texH = image ? static_cast<float>(image->height) : 0;
    scratch.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const RenderVertex& v = vertices[i];
        // Texture coordinates become texels here: u 0.5 on an image 64 wide gives 32.
        scratch[i] = {v.position.x * scale, v.position.y * scale, raster::PackColor(v.color), v.uv.x * texW,
                      v.uv.y * texH};
    }
    // One or two indices left over at the end form no triangle and are ignored.
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const std::uint32_t a = indices[t];
        const std::uint32_t b = indices[t + 1];
        const std::uint32_t c = indices[t + 2];
        ENGINE_ASSERT(a < scratch.size() && b < scratch.size() && c < scratch.size(),
                      "DrawTriangles: an index is past the vertices; check the mesh builder's indices");
        raster::DrawTriangle(frame, clip, scratch[a], scratch[b], scratch[c], image, &spans);
    }
    spans.Flush(frame);
}

Bitmap SoftwareRasterDevice::ReadFrame() const {
    Bitmap out(frame.width, frame.height);
    // The length comes from `out`, so Bytes() has to provide at least that many bytes.
    std::memcpy(out.rgba.data(), Bytes(), out.rgba.size());
    return out;
}

} // namespace engine
