#include "engine/render/DigitStrip.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace engine {
namespace {

// Every ordered pair of digits once (a de Bruijn sequence of order 2), so the probe shows how
// the font joins each pair, kerning included.
std::string EveryPair() {
    std::string sequence;
    // Lyndon words of length 1 or 2 in order give the sequence 0 01 02 .. 09 1 12 .. 9.
    for (int a = 0; a < 10; ++a) {
        sequence += static_cast<char>('0' + a);
        for (int b = a + 1; b < 10; ++b) {
            sequence += static_cast<char>('0' + a);
            sequence += static_cast<char>('0' + b);
        }
    }
    sequence += '0'; // the sequence is cyclic: close it
    return sequence;
}

// The alpha of each pixel combined as the rasteriser does where glyphs meet.
void Combine(std::uint8_t* to, const std::uint8_t* from, int pixels) {
    for (int i = 0; i < pixels; ++i) {
        to[4 * i + 0] = std::max(to[4 * i + 0], from[4 * i + 0]);
        to[4 * i + 1] = std::max(to[4 * i + 1], from[4 * i + 1]);
        to[4 * i + 2] = std::max(to[4 * i + 2], from[4 * i + 2]);
        to[4 * i + 3] = static_cast<std::uint8_t>(to[4 * i + 3] | from[4 * i + 3]);
    }
}

std::uint8_t* Pixel(Bitmap& b, int x, int y) {
    return &b.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(b.width) +
                    static_cast<std::size_t>(x)) *
                   4];
}
const std::uint8_t* Pixel(const Bitmap& b, int x, int y) {
    return &b.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(b.width) +
                    static_cast<std::size_t>(x)) *
                   4];
}

} // namespace

bool DigitStrip::IsDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool DigitStrip::Build(FontRasterizer& fonts, RenderDevice& device, const TextRequest& request) {
    Release(device);
    TextRequest r = request;
    r.wrapWidth = 0;
    RasterizedText glyphs[10];
    for (int d = 0; d < 10; ++d) {
        r.text.assign(1, static_cast<char>('0' + d));
        auto g = fonts.Rasterize(r);
        if (!g || g->fill.Empty()) {
            return false;
        }
        glyphs[d] = std::move(*g);
    }
    const int w = glyphs[0].fill.width;
    const int h = glyphs[0].fill.height;
    const bool outline = !glyphs[0].outline.Empty();
    for (const RasterizedText& g : glyphs) {
        if (g.fill.width != w || g.fill.height != h || g.outline.Empty() != !outline ||
            (outline && (g.outline.width != w || g.outline.height != h))) {
            return false;
        }
    }
    // The probe is rasterised in pieces of ProbeDigits digits that overlap by one, so every pair
    // is still seen joined as the font joins it, without holding the whole long probe (megabytes
    // for a big font) at once. The layout is worked out for a number of up to ProbeDigits digits
    // (longer ones are rasterised whole).
    const std::string pairs = EveryPair();
    r.text = pairs.substr(0, ProbeDigits);
    auto probe = fonts.Rasterize(r);
    const int n = static_cast<int>(r.text.size());
    if (!probe || probe->fill.height != h || (outline && probe->outline.width != probe->fill.width)) {
        return false;
    }
    // Where each digit of a text starts, and how wide a text of k + 1 digits is: on one whole
    // step, or as the font lays "0", "00", ... out (the pen keeps the advance's fraction, so a
    // glyph starts where the text before it ends, and the text can end a column past its last
    // glyph's mask).
    places.assign(static_cast<std::size_t>(n), 0);
    widths.assign(static_cast<std::size_t>(n), 0);
    if ((probe->fill.width - w) % (n - 1) == 0) {
        for (int k = 0; k < n; ++k) {
            places[static_cast<std::size_t>(k)] = k * ((probe->fill.width - w) / (n - 1));
            widths[static_cast<std::size_t>(k)] = places[static_cast<std::size_t>(k)] + w;
        }
    } else {
        TextRequest zeros = r;
        zeros.text.clear();
        int one = 0;
        for (int k = 0; k < n; ++k) {
            zeros.text += '0';
            const std::optional<int> line = fonts.LineWidth(zeros);
            if (!line) {
                places.clear();
                return false;
            }
            one = k == 0 ? *line : one;
            widths[static_cast<std::size_t>(k)] = *line + w - one;
            if (k + 1 < n) {
                places[static_cast<std::size_t>(k + 1)] = *line;
            }
        }
    }
    // Gaps of A or A + 1, each at least half a mask (so only neighbours share columns), and the
    // probe as wide as its last digit's end.
    step = places[1] - places[0];
    for (int k = 1; k < n; ++k) {
        step = std::min(step, places[static_cast<std::size_t>(k)] - places[static_cast<std::size_t>(k - 1)]);
    }
    bool laidOut = step > 0 && step <= w && 2 * step >= w && widths.back() == probe->fill.width;
    for (int k = 1; k < n && laidOut; ++k) {
        const int gap = places[static_cast<std::size_t>(k)] - places[static_cast<std::size_t>(k - 1)];
        laidOut = (gap == step || gap == step + 1) && gap <= w;
    }
    if (!laidOut) {
        places.clear();
        return false;
    }
    mask = w;
    height = h;
    hasOutline = outline;
    atlasWidth = 10 * w + 100 * (w - step) + 100 * std::max(w - step - 1, 0);
    // The cells of a big font take megabytes (held as pixels and as a texture) for numbers that,
    // that big, seldom change (a countdown): those are rasterised whole instead.
    if (static_cast<std::size_t>(atlasWidth) * static_cast<std::size_t>(outline ? 2 * h : h) >
        MaxAtlasTexels) {
        places.clear();
        widths.clear();
        return false;
    }
    Bitmap atlas(atlasWidth, AtlasHeight());
    for (int band = 0; band < (outline ? 2 : 1); ++band) {
        auto glyph = [&](int d) -> const Bitmap& { return band == 0 ? glyphs[d].fill : glyphs[d].outline; };
        for (int y = 0; y < h; ++y) {
            const int ay = y + band * h;
            for (int d = 0; d < 10; ++d) {
                std::memcpy(Pixel(atlas, OwnX(d), ay), Pixel(glyph(d), 0, y),
                            static_cast<std::size_t>(w) * 4);
                for (const int gap : {step, step + 1}) {
                    const int shared = w - gap;
                    if (shared <= 0) {
                        continue;
                    }
                    for (int b = 0; b < 10; ++b) {
                        std::uint8_t* cell = Pixel(atlas, PairX(d, b, gap), ay);
                        std::memcpy(cell, Pixel(glyph(d), gap, y), static_cast<std::size_t>(shared) * 4);
                        Combine(cell, Pixel(glyph(b), 0, y), shared);
                    }
                }
            }
        }
    }
    // The cells must give every piece of the probe back to the pixel, fill and outline alike.
    cells = std::move(atlas);
    for (std::size_t start = 0; start + 1 < pairs.size(); start += ProbeDigits - 1) {
        const std::string_view piece = std::string_view(pairs).substr(start, ProbeDigits);
        if (start > 0) {
            probe.reset(); // the last piece goes before the next is made
            r.text.assign(piece);
            probe = fonts.Rasterize(r);
        }
        if (!probe || probe->fill.width != Width(piece.size()) ||
            !Matches(*probe, piece, 0, probe->fill.width)) {
            places.clear();
            widths.clear();
            return false;
        }
    }
    texture = device.CreateTexture(cells.width, cells.height, cells.rgba.data());
    return texture != 0;
}

bool DigitStrip::Matches(const RasterizedText& whole, std::string_view digits, int lineX, int width) const {
    Bitmap composed;
    for (int band = 0; band < (hasOutline ? 2 : 1); ++band) {
        composed = Bitmap(width, height);
        ForEachCell(digits, [&](const Cell& c) {
            for (int y = 0; y < height; ++y) {
                std::memcpy(Pixel(composed, lineX + c.x, y), Pixel(cells, c.atlasX, y + band * height),
                            static_cast<std::size_t>(c.width) * 4);
            }
        });
        const Bitmap& expected = band == 0 ? whole.fill : whole.outline;
        if (expected.width != width || expected.height != height) {
            return false;
        }
        // Pixels left clear may differ in colour only.
        for (std::size_t i = 0; i < composed.rgba.size(); i += 4) {
            const bool clear = composed.rgba[i + 3] == 0 && expected.rgba[i + 3] == 0;
            if (!clear && std::memcmp(&composed.rgba[i], &expected.rgba[i], 4) != 0) {
                return false;
            }
        }
    }
    return true;
}

void DigitStrip::Release(RenderDevice& device) {
    if (texture) {
        device.DestroyTexture(texture);
    }
    texture = 0;
    cells = Bitmap{};
    places.clear();
    widths.clear();
}

} // namespace engine
