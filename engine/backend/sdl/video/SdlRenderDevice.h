#pragma once

#include "engine/render/RenderDevice.h"

#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

/// A render device over an SDL_Renderer: triangles through SDL_RenderGeometry, design pixels
/// scaled by `scale` into the renderer's current target.
class SdlRenderDevice final : public RenderDevice {
public:
    explicit SdlRenderDevice(SDL_Renderer* renderer);
    ~SdlRenderDevice() override;
    SdlRenderDevice(const SdlRenderDevice&) = delete;
    SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

    /// Output pixels per design pixel (set by the video backend on resize).
    void SetScale(float s) { scale = s; }

    TextureId CreateTexture(int width, int height, const std::uint8_t* rgba) override;
    void DestroyTexture(TextureId texture) override;
    void Clear(Color color) override;
    void SetClipRect(std::optional<Rect> rect) override;
    void DrawTriangles(TextureId texture, std::span<const RenderVertex> vertices,
                       std::span<const std::uint32_t> indices) override;
    float PixelScale() const override { return scale; }

    /// Draw calls made so far (for benchmarks).
    std::int64_t DrawCalls() const { return drawCalls; }

private:
    SDL_Renderer* renderer;
    float scale = 1;
    std::unordered_map<TextureId, SDL_Texture*> textures;
    TextureId nextTexture = 1;
    std::vector<SDL_Vertex> sdlVertices; // scratch
    std::vector<int> sdlIndices;         // scratch
    std::int64_t drawCalls = 0;
};

} // namespace engine
