/*
 * Turns text requests into textures by two routes. Get looks a request up by a key built from its
 * font, sizes, wrapping, alignment and text, and rasterises and uploads it on a miss. Digits
 * instead offers a strip of digit cells shared by numbers of the same font, size and outline,
 * after checking wrapped layouts against the rasteriser. EndFrame advances the frame counter that
 * Get stamps on entries and frees those left unused too long, so it has to run once per frame.
 */
#include "engine/render/TextCache.h"

#include <charconv>
#include <functional>

namespace engine {

TextCache::TextCache(RenderDevice& device_, FontRasterizer& fonts_) : device(device_), fonts(fonts_) {}

TextCache::~TextCache() {
    // Freed slots are skipped because EndFrame already destroyed their textures.
    for (Slot& slot : slots) {
        if (slot.used) {
            device.DestroyTexture(slot.entry.fill);
            device.DestroyTexture(slot.entry.outline);
        }
    }
    for (Strip& s : strips) {
        s.strip->Release(device);
    }
}

TextCache::DigitRun TextCache::Place(const DigitStrip& strip, const TextRequest& r, std::size_t digits) {
    DigitRun run{&strip, strip.Width(digits), 0};
    if (r.wrapWidth <= 0) {
        return run;
    }
    // A wrapped text is as wide as its wrapping width (plus the outline on each side), its line
    // aligned inside it, as the rasteriser lays it out.
    const int outline = strip.HasOutline() ? 2 * r.outlinePixels : 0;
    // With an outline of 2 pixels, a run 44 wide holds a line of 40; centred in a wrapping width
    // of 100 it gets width 104 and lineX 30.
    const int line = run.width - outline;
    if (line > r.wrapWidth) {
        return {}; // it would break
    }
    run.width = r.wrapWidth + outline;
    run.lineX = r.align == HorizontalAlign::Center  ? (r.wrapWidth - line) / 2
                : r.align == HorizontalAlign::Right ? r.wrapWidth - line
                                                    : 0;
    return run;
}

bool TextCache::LayoutMatches(Strip& s, const TextRequest& r) {
    for (const Strip::Layout& l : s.layouts) {
        if (l.wrapWidth == r.wrapWidth && l.align == r.align) {
            return l.matches;
        }
    }
    // One and two digits, so a centring that rounds on odd widths shows too.
    bool matches = true;
    TextRequest probe = r;
    for (const char* digits : {"0", "00"}) {
        probe.text = digits;
        const DigitRun run = Place(*s.strip, probe, probe.text.size());
        const auto whole = fonts.Rasterize(probe);
        // Place gives a null strip when the probe is wider than the wrapping width, so a width too
        // narrow for two digits is refused even for a one-digit number.
        matches = matches && run.strip && whole && s.strip->Matches(*whole, probe.text, run.lineX, run.width);
    }
    // Stored even when false, so a layout that failed is not rasterised again for the next number.
    s.layouts.push_back({r.wrapWidth, r.align, matches});
    return matches;
}

TextCache::DigitRun TextCache::Digits(const TextRequest& r) {
    if (!DigitStrip::IsDigits(r.text)) {
        return {};
    }
    Strip* found = nullptr;
    for (Strip& s : strips) {
        if (s.pixelSize == r.pixelSize && s.outlinePixels == r.outlinePixels && s.fontPath == r.fontPath) {
            found = &s;
            break;
        }
    }
    if (!found) {
        // Growing the vector may move its Strip elements, but each DigitStrip sits behind a
        // unique_ptr, so strip pointers handed out in earlier runs stay valid.
        found = &strips.emplace_back();
        found->fontPath = r.fontPath;
        found->pixelSize = r.pixelSize;
        found->outlinePixels = r.outlinePixels;
        found->strip = std::make_unique<DigitStrip>();
        found->strip->Build(fonts, device, r);
    }
    // LayoutMatches comes last because it may rasterise two probes; unwrapped text needs no such
    // check.
    if (!found->strip->Ready() || r.text.size() > found->strip->MaxDigits() ||
        (r.wrapWidth > 0 && !LayoutMatches(*found, r))) {
        return {};
    }
    return Place(*found->strip, r, r.text.size());
}

void TextCache::MakeKey(const TextRequest& r) {
    key.clear();
    key += r.fontPath;
    // Separators keep neighbouring fields from running together: sizes 1 and 12 give "1,12," while
    // 11 and 2 give "11,2,".
    key += '\x1f';
    // Numbers written into a stack buffer: std::to_string would build a string each.
    const int numbers[4] = {r.pixelSize, r.outlinePixels, r.wrapWidth, static_cast<int>(r.align)};
    for (int n : numbers) {
        // A 32-bit int takes at most 11 characters with its sign, so the conversion always fits.
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        key.append(digits, end);
        key += ',';
    }
    key += '\x1f';
    key += r.text;
}

const TextCache::Entry* TextCache::Get(const TextRequest& r) {
    MakeKey(r);
    const std::size_t hash = std::hash<std::string>{}(key);
    // A linear walk: the cache holds the texts of the last couple of seconds, a few dozen.
    for (Slot& slot : slots) {
        // The hash rules out most other texts cheaply; the key comparison still decides, since two
        // keys can share a hash.
        if (slot.used && slot.hash == hash && slot.key == key) {
            slot.entry.lastUsed = frame;
            return slot.entry.fill ? &slot.entry : nullptr;
        }
    }
    std::uint32_t index = 0;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    Slot& slot = slots[index];
    slot.key.assign(key);
    slot.hash = hash;
    slot.used = true;
    slot.entry = Entry{};
    slot.entry.lastUsed = frame;
    // A failure is remembered as an empty entry, so a missing font is reported once, not per frame.
    if (auto text = fonts.Rasterize(r); text && !text->fill.Empty()) {
        slot.entry.width = text->fill.width;
        slot.entry.height = text->fill.height;
        slot.entry.fill = device.CreateTexture(slot.entry.width, slot.entry.height, text->fill.rgba.data());
        if (!text->outline.Empty()) {
            slot.entry.outline =
                device.CreateTexture(text->outline.width, text->outline.height, text->outline.rgba.data());
        }
    }
    return slot.entry.fill ? &slot.entry : nullptr;
}

void TextCache::EndFrame(int keepFrames) {
    ++frame;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        Slot& slot = slots[i];
        // The counter has already moved on: with keepFrames 120, an entry last used in frame 10 is
        // kept when the counter reaches 130 and freed at 131.
        if (!slot.used || frame - slot.entry.lastUsed <= keepFrames) {
            continue;
        }
        device.DestroyTexture(slot.entry.fill);
        device.DestroyTexture(slot.entry.outline);
        // The old key stays in the slot, so this flag is what stops Get from matching it.
        slot.used = false;
        slot.entry = Entry{};
        freeSlots.push_back(static_cast<std::uint32_t>(i));
    }
}

} // namespace engine
