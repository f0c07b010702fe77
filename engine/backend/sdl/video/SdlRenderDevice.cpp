/*
 * Draws the engine's triangles through an SDL_Renderer, scaling positions and clip rects from
 * engine units to target pixels. Textures are SDL objects held in a map under ids that this device
 * hands out, with 0 standing for no texture. Textured triangles go to SDL in one call, while
 * untextured ones are split into opaque and translucent runs. The vertex and index buffers are
 * members, so their memory is reused from draw to draw.
 */
#include "engine/backend/sdl/video/SdlRenderDevice.h"

#include "engine/base/Log.h"

#include <SDL.h>

#include <cmath>
#include <string>

namespace engine {
namespace {
// Maps 0..1 to 0..255, rounded to nearest: 0.5 gives 127.5, which becomes 128. Values outside the
// range are clamped first.
Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}
} // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer_) : renderer(renderer_) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

SdlRenderDevice::~SdlRenderDevice() {
    // SDL_DestroyRenderer frees a renderer's textures itself, so this must run while the renderer
    // still exists.
    for (auto& [id, texture] : textures) {
        SDL_DestroyTexture(texture);
    }
}

TextureId SdlRenderDevice::CreateTexture(int width, int height, const std::uint8_t* rgba) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) {
        Log::Error("render: cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
                   " texture: " + SDL_GetError());
        // DrawTriangles takes 0 as untextured, so triangles drawn with a failed texture show in
        // their vertex colours.
        return 0;
    }
    // The pixels must be tightly packed, four bytes each with no padding between rows.
    SDL_UpdateTexture(texture, nullptr, rgba, width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    const TextureId id = nextTexture++;
    textures[id] = texture;
    return id;
}

void SdlRenderDevice::DestroyTexture(TextureId texture) {
    if (auto it = textures.find(texture); it != textures.end()) {
        SDL_DestroyTexture(it->second);
        textures.erase(it);
    }
}

void SdlRenderDevice::Clear(Color c) {
    // The clip is dropped for later draws too, until SetClipRect is called again.
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
    SDL_RenderClear(renderer);
}

void SdlRenderDevice::SetClipRect(std::optional<Rect> rect) {
    if (!rect) {
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    // Edges are rounded outward so that partly covered pixels are kept: at scale 1.5, x 3 and
    // width 5 span 4.5 to 12, giving x0 4, x1 12 and a width of 8.
    const int x0 = static_cast<int>(std::floor(rect->x * scale));
    const int y0 = static_cast<int>(std::floor(rect->y * scale));
    const int x1 = static_cast<int>(std::ceil(rect->XMax() * scale));
    const int y1 = static_cast<int>(std::ceil(rect->YMax() * scale));
    // SDL takes an empty clip rect as "no clipping"; a 1-pixel rect far outside stands in for "nothing".
    const SDL_Rect r = x1 > x0 && y1 > y0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{-10, -10, 1, 1};
    SDL_RenderSetClipRect(renderer, &r);
}

void SdlRenderDevice::DrawTriangles(TextureId texture, std::span<const RenderVertex> vertices,
                                    std::span<const std::uint32_t> indices) {
    if (vertices.empty() || indices.size() < 3) {
        return;
    }
    SDL_Texture* sdlTexture = nullptr;
    if (texture) {
        auto it = textures.find(texture);
        // An id that is unknown or already destroyed draws nothing, rather than falling back to
        // untextured triangles.
        if (it == textures.end()) {
            return;
        }
        sdlTexture = it->second;
    }
    // All the vertices are converted once, and the runs below share them by sending different
    // slices of the indices.
    sdlVertices.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const RenderVertex& v = vertices[i];
        sdlVertices[i] = {{v.position.x * scale, v.position.y * scale},
                          {Channel(v.color.r), Channel(v.color.g), Channel(v.color.b), Channel(v.color.a)},
                          {v.uv.x, v.uv.y}};
    }
    if (sdlTexture) {
        // Copied because SDL takes signed int indices while the caller's are unsigned.
        sdlIndices.assign(indices.begin(), indices.end());
        SDL_RenderGeometry(renderer, sdlTexture, sdlVertices.data(), static_cast<int>(sdlVertices.size()),
                           sdlIndices.data(), static_cast<int>(sdlIndices.size()));
        ++drawCalls;
        return;
    }
    // Opaque triangles are drawn without blending: the software renderer then fills them straight
    // into the target instead of through a temporary surface the size of each triangle's bounds,
    // which is most of a frame's cost. Runs keep the triangles in their order.
    auto opaque = [&](std::size_t t) {
        // The test is on the rounded 8-bit alpha, and all three corners must be 255, since a
        // single lower one makes the triangle's inside translucent.
        return sdlVertices[indices[t]].color.a == 255 && sdlVertices[indices[t + 1]].color.a == 255 &&
               sdlVertices[indices[t + 2]].color.a == 255;
    };
    // Each pass takes the longest run of one kind. Two opaque triangles, a translucent one and an
    // opaque one give three calls of 6, 3 and 3 indices. One or two indices left over at the end
    // are not drawn.
    for (std::size_t start = 0; start + 2 < indices.size();) {
        const bool solid = opaque(start);
        std::size_t end = start + 3;
        while (end + 2 < indices.size() && opaque(end) == solid) {
            end += 3;
        }
        sdlIndices.assign(indices.begin() + static_cast<std::ptrdiff_t>(start),
                          indices.begin() + static_cast<std::ptrdiff_t>(end));
        SDL_SetRenderDrawBlendMode(renderer, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer, nullptr, sdlVertices.data(), static_cast<int>(sdlVertices.size()),
                           sdlIndices.data(), static_cast<int>(sdlIndices.size()));
        ++drawCalls;
        start = end;
    }
    // Puts back the blending set in the constructor, as the last run may have turned it off.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

} // namespace engine
