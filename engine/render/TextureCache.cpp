/*
 * Maps bitmaps to device textures by address, with a weak pointer so that the cache does not keep
 * a bitmap alive. Textures are released through the device in Get, Sweep and the destructor, so
 * the device must outlive the cache.
 */
#include "engine/render/TextureCache.h"

namespace engine {

TextureCache::TextureCache(RenderDevice& device_) : device(device_) {}

TextureCache::~TextureCache() {
    for (auto& [key, entry] : entries) {
        device.DestroyTexture(entry.texture);
    }
}

TextureId TextureCache::Get(const std::shared_ptr<const Bitmap>& bitmap) {
    if (!bitmap || bitmap->Empty()) {
        return 0;
    }
    auto it = entries.find(bitmap.get());
    // A new bitmap can reuse the address of a freed one; the weak pointer tells them apart.
    if (it != entries.end() && it->second.bitmap.lock() == bitmap) {
        return it->second.texture;
    }
    if (it != entries.end()) {
        // The entry belongs to a bitmap that is gone, so its texture goes before the address is
        // reused as a key.
        device.DestroyTexture(it->second.texture);
        entries.erase(it);
    }
    const TextureId texture = device.CreateTexture(bitmap->width, bitmap->height, bitmap->rgba.data());
    entries[bitmap.get()] = {bitmap, texture};
    return texture;
}

void TextureCache::Sweep() {
    std::erase_if(entries, [&](auto& item) {
        if (!item.second.bitmap.expired()) {
            return false;
        }
        device.DestroyTexture(item.second.texture);
        return true;
    });
}

} // namespace engine
