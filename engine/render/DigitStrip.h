#pragma once

#include "engine/render/Bitmap.h"
#include "engine/render/FontRasterizer.h"
#include "engine/render/RenderDevice.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace engine {

/// Whole numbers drawn from glyph cells cut once from rasterised digits, so a number that changes
/// every frame (a score counting up) is never rasterised again. Used only where it gives the same
/// pixels as rasterising the whole text: Build checks the layout by comparing a rasterised probe
/// holding every pair of digits with its composition.
///
/// A digit's mask is `W` pixels wide; the k-th digit of a text starts at `x_k`, the same for
/// every digit (a font's digits share one advance). When the advance is a whole number of pixels
/// `x_k = k * A`; otherwise the pen's fractions make each gap `A` or `A + 1`, and the places (and
/// the texts' widths) are taken from the font's own layout of "0", "00", ... Neighbours share `W - gap`
/// columns (the outline, the antialiased fringe). Each text is tiled from each digit's own columns (a slice
/// of its whole mask) and one cell per neighbouring pair holding both digits' shared columns combined.
class DigitStrip {
public:
    /// A piece of the atlas drawn at `x` (output pixels from the text's left edge).
    struct Cell {
        int x = 0;
        int atlasX = 0;
        int width = 0;
    };

    DigitStrip() = default;
    DigitStrip(const DigitStrip&) = delete;
    DigitStrip& operator=(const DigitStrip&) = delete;

    /// Rasterises the digits of `request`'s font, size and outline and checks them; false (and
    /// nothing kept) when this font cannot be drawn from cells. The atlas texture is made in `device`.
    bool Build(FontRasterizer& fonts, RenderDevice& device, const TextRequest& request);
    /// Frees the atlas texture.
    void Release(RenderDevice& device);

    bool Ready() const { return texture != 0; }
    /// Texture holding the fill cells in its top half and the outline cells in its bottom half
    /// (fill only when there is no outline).
    TextureId Texture() const { return texture; }
    bool HasOutline() const { return hasOutline; }
    /// Size of the atlas in pixels.
    int AtlasWidth() const { return atlasWidth; }
    int AtlasHeight() const { return hasOutline ? 2 * height : height; }
    /// Size of `digits` drawn, in output pixels: what rasterising them whole would give.
    int Width(std::size_t digits) const {
        return digits == 0 || digits > widths.size() ? 0 : widths[digits - 1];
    }
    /// The most texels an atlas may have (2 MB of pixels); a font whose cells need more is not
    /// drawn from cells.
    static constexpr std::size_t MaxAtlasTexels = std::size_t(1) << 19;
    /// Digits of each piece of the probe: the longest number drawn from cells.
    static constexpr std::size_t ProbeDigits = 26;
    /// The longest number laid out by the cells; longer ones are rasterised whole.
    std::size_t MaxDigits() const { return places.size(); }
    int Height() const { return height; }

    /// Calls `f(Cell)` for each cell of `digits` (only '0'..'9'), left to right.
    /// `digits` must be at most MaxDigits() long.
    template <class F> void ForEachCell(std::string_view digits, F&& f) const {
        const std::size_t n = digits.size();
        for (std::size_t i = 0; i < n; ++i) {
            const int d = digits[i] - '0';
            const int x = places[i];
            // The digit's own columns: after those it shares with the previous digit, before
            // those it shares with the next.
            const int from = i == 0 ? 0 : places[i - 1] + mask - x;
            const int to = i + 1 == n ? mask : places[i + 1] - x;
            if (to > from) {
                f(Cell{x + from, OwnX(d) + from, to - from});
            }
            if (i + 1 < n && to < mask) {
                f(Cell{x + to, PairX(d, digits[i + 1] - '0', to), mask - to});
            }
        }
    }

    /// `whole` (a rasterised text `width` pixels wide) is `digits` drawn from the cells starting
    /// `lineX` pixels in, to the pixel (pixels clear in both may differ in colour).
    bool Matches(const RasterizedText& whole, std::string_view digits, int lineX, int width) const;

    /// Only '0'..'9', at least one.
    static bool IsDigits(std::string_view text);

private:
    int OwnX(int d) const { return d * mask; }
    // The pair cells of gap A come first, then those of gap A + 1 (W - A - 1 columns each).
    int PairX(int a, int b, int gap) const {
        const int base = 10 * mask + (gap == step ? 0 : 100 * (mask - step));
        return base + (a * 10 + b) * (mask - gap);
    }

    TextureId texture = 0;
    bool hasOutline = false;
    int mask = 0; // W
    int step = 0; // A, the narrower gap
    int height = 0;
    std::vector<int> places; // x_k
    std::vector<int> widths; // of a text of k + 1 digits
    int atlasWidth = 0;
    Bitmap cells; // the atlas's pixels, to check wrapped layouts against
};

} // namespace engine
