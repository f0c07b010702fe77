#pragma once

#include "engine/render/DigitStrip.h"
#include "engine/render/FontRasterizer.h"
#include "engine/render/RenderDevice.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Rasterised text kept as textures, so a label is rasterised once and not every frame.
/// Entries not drawn for a while are freed; their slots (and key buffers) are reused by later
/// texts, so a label whose text keeps changing costs no allocation here once warmed.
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
    /// The pointer is valid until the next Get.
    const Entry* Get(const TextRequest& request);
    /// How a number is drawn from cells: `width` output pixels across (what the rasterised text
    /// would be), the digits starting `lineX` pixels in. `strip` null: rasterise it instead.
    struct DigitRun {
        const DigitStrip* strip = nullptr;
        int width = 0;
        int lineX = 0;
    };
    /// The cells for `request` when its text is whole digits on one line: made on first use per
    /// font, size and outline, each wrapping width and alignment checked once against the font.
    DigitRun Digits(const TextRequest& request);
    /// Ends a frame: frees entries unused for `keepFrames` frames (default 120).
    void EndFrame(int keepFrames = 120);
    /// Texts held now.
    std::size_t Size() const { return slots.size() - freeSlots.size(); }

private:
    struct Slot {
        std::string key; // kept when the slot is freed, so its buffer is reused
        std::size_t hash = 0;
        bool used = false;
        Entry entry;
    };

    struct Strip {
        std::string fontPath;
        int pixelSize = 0;
        int outlinePixels = 0;
        std::unique_ptr<DigitStrip> strip; // not Ready() when the font failed the check
        struct Layout {
            int wrapWidth;
            HorizontalAlign align;
            bool matches;
        };
        std::vector<Layout> layouts; // wrapped layouts checked so far
    };

    static DigitRun Place(const DigitStrip& strip, const TextRequest& request, std::size_t digits);
    bool LayoutMatches(Strip& strip, const TextRequest& request);

    void MakeKey(const TextRequest& request);

    RenderDevice& device;
    FontRasterizer& fonts;
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
    std::vector<Strip> strips; // a few: one per font, size and outline that drew a number
    std::string key;           // scratch
    std::int64_t frame = 0;
};

} // namespace engine
