#pragma once

#include "engine/render/FontRasterizer.h"
#include "engine/render/RenderDevice.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace engine {

/// Rasterised text kept as textures, so a label is rasterised once and not every frame.
/// Entries not drawn for a while are freed.
class TextCache {
public:
    /// Textures of one rasterised text; sizes in output pixels.
    struct Entry {
        TextureId fill = 0;
        TextureId outline = 0;
        int width = 0;
        int height = 0;
        std::int64_t lastUsed = 0;
    };

    TextCache(RenderDevice& device, FontRasterizer& fonts);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// The textures for `request` (rasterised on a miss); null when it cannot be drawn.
    const Entry* Get(const TextRequest& request);
    /// Ends a frame: frees entries unused for `keepFrames` frames (default 120).
    void EndFrame(int keepFrames = 120);
    std::size_t Size() const { return entries.size(); }

private:
    RenderDevice& device;
    FontRasterizer& fonts;
    std::unordered_map<std::string, Entry> entries;
    std::string key; // scratch
    std::int64_t frame = 0;
};

} // namespace engine
