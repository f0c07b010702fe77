#pragma once

#include "engine/render/Bitmap.h"
#include "engine/render/FontRasterizer.h"
#include "engine/render/RenderDevice.h"

#include <string_view>

namespace engine {

/// Whole numbers drawn from glyph cells cut once from rasterised digits, so a number that changes
/// every frame (a score counting up) is never rasterised again. Used only where it gives the same
/// pixels as rasterising the whole text: Build checks that the font lays digits out on one whole
/// pixel step by comparing a rasterised probe holding every pair of digits with its composition.
///
/// A digit's mask is `W` pixels wide and starts `A` (the step) after the previous one, so
/// neighbours share `V = W - A` columns (the outline, the antialiased fringe). Each text is tiled
/// from: the first digit's left `V` columns, each digit's own middle `A - V` columns, one cell per
/// neighbouring pair holding both digits' shared columns combined, the last digit's right `V`.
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
        return digits == 0 ? 0 : static_cast<int>(digits) * step + overlap;
    }
    int Height() const { return height; }

    /// Calls `f(Cell)` for each cell of `digits` (only '0'..'9'), left to right.
    template <class F> void ForEachCell(std::string_view digits, F&& f) const {
        int x = 0;
        for (std::size_t i = 0; i < digits.size(); ++i) {
            const int d = digits[i] - '0';
            if (overlap > 0) {
                const int shared = i == 0 ? StartX(d) : PairX(digits[i - 1] - '0', d);
                f(Cell{x, shared, overlap});
                x += overlap;
            }
            f(Cell{x, OwnX(d), step - overlap});
            x += step - overlap;
        }
        if (overlap > 0 && !digits.empty()) {
            f(Cell{x, EndX(digits.back() - '0'), overlap});
        }
    }

    /// `whole` (a rasterised text `width` pixels wide) is `digits` drawn from the cells starting
    /// `lineX` pixels in, to the pixel (pixels clear in both may differ in colour).
    bool Matches(const RasterizedText& whole, std::string_view digits, int lineX, int width) const;

    /// Only '0'..'9', at least one.
    static bool IsDigits(std::string_view text);

private:
    int OwnX(int d) const { return d * (step - overlap); }
    int PairX(int a, int b) const { return 10 * (step - overlap) + (a * 10 + b) * overlap; }
    int StartX(int d) const { return 10 * (step - overlap) + (100 + d) * overlap; }
    int EndX(int d) const { return 10 * (step - overlap) + (110 + d) * overlap; }

    TextureId texture = 0;
    bool hasOutline = false;
    int step = 0;    // A
    int overlap = 0; // V
    int height = 0;
    int atlasWidth = 0;
    Bitmap cells; // the atlas's pixels, to check wrapped layouts against
};

} // namespace engine
