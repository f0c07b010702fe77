#include "engine/render/TextCache.h"

namespace engine {

TextCache::TextCache(RenderDevice& device_, FontRasterizer& fonts_) : device(device_), fonts(fonts_) {}

TextCache::~TextCache() {
    for (auto& [k, e] : entries) {
        device.DestroyTexture(e.fill);
        device.DestroyTexture(e.outline);
    }
}

const TextCache::Entry* TextCache::Get(const TextRequest& r) {
    key.clear();
    key += r.fontPath;
    key += '\x1f';
    key += std::to_string(r.pixelSize) + ',' + std::to_string(r.outlinePixels) + ',' +
           std::to_string(r.wrapWidth) + ',' + std::to_string(static_cast<int>(r.align));
    key += '\x1f';
    key += r.text;
    if (auto it = entries.find(key); it != entries.end()) {
        it->second.lastUsed = frame;
        return it->second.fill ? &it->second : nullptr;
    }
    Entry entry;
    entry.lastUsed = frame;
    // A failure is remembered as an empty entry, so a missing font is reported once, not per frame.
    if (auto text = fonts.Rasterize(r); text && !text->fill.Empty()) {
        entry.width = text->fill.width;
        entry.height = text->fill.height;
        entry.fill = device.CreateTexture(entry.width, entry.height, text->fill.rgba.data());
        if (!text->outline.Empty()) {
            entry.outline =
                device.CreateTexture(text->outline.width, text->outline.height, text->outline.rgba.data());
        }
    }
    auto [it, inserted] = entries.emplace(key, entry);
    return it->second.fill ? &it->second : nullptr;
}

void TextCache::EndFrame(int keepFrames) {
    ++frame;
    std::erase_if(entries, [&](auto& item) {
        if (frame - item.second.lastUsed <= keepFrames) {
            return false;
        }
        device.DestroyTexture(item.second.fill);
        device.DestroyTexture(item.second.outline);
        return true;
    });
}

} // namespace engine
