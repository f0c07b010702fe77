#pragma once

#include "engine/render/Bitmap.h"
#include "engine/render/RenderDevice.h"

#include <memory>
#include <unordered_map>

namespace engine {

/// Uploads bitmaps to a device once and frees the texture when the last holder of the bitmap lets
/// it go (checked by Sweep, once a frame).
class TextureCache {
public:
    explicit TextureCache(RenderDevice& device);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The device texture of `bitmap` (made on first use); 0 for an empty bitmap or a failure.
    TextureId Get(const std::shared_ptr<const Bitmap>& bitmap);
    /// Frees textures of bitmaps nobody holds any more.
    void Sweep();
    std::size_t Size() const { return entries.size(); }

private:
    struct Entry {
        std::weak_ptr<const Bitmap> bitmap;
        TextureId texture = 0;
    };
    RenderDevice& device;
    std::unordered_map<const Bitmap*, Entry> entries;
};

} // namespace engine
