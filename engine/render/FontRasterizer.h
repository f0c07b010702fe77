#pragma once

#include "engine/render/Bitmap.h"

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

enum class HorizontalAlign { Left, Center, Right };

/// A piece of text to rasterise, in output pixels.
struct TextRequest {
    /// A TrueType font file: relative to the font root (the assets folder), or absolute.
    std::string fontPath;
    /// Line height of the font in pixels (default 16).
    int pixelSize = 16;
    /// Width of an outline around the glyphs in pixels; 0 for none.
    int outlinePixels = 0;
    /// Lines are broken to fit this width in pixels; 0 breaks only at '\n'.
    int wrapWidth = 0;
    /// How lines of a several-line text line up with each other.
    HorizontalAlign align = HorizontalAlign::Left;
    /// UTF-8.
    std::string text;

    bool operator==(const TextRequest&) const = default;
};

/// Where relative font paths are found: the assets folder, set once at start-up before any text
/// is drawn. Until set, the source tree's assets folder (tests and tools run from the tree).
void SetFontRoot(std::filesystem::path root);
const std::filesystem::path& FontRoot();
/// `fontPath` under the font root when relative; as it stands when absolute.
std::string ResolveFontPath(const std::string& fontPath);

/// Rasterised text as white coverage masks, so the renderer tints them with any colour without
/// rasterising again. The outline mask (when asked for) has the same size as the fill mask.
struct RasterizedText {
    Bitmap fill;
    Bitmap outline;
};

/// Turns text into pixels. The SDL backend implements it with SDL_ttf.
class FontRasterizer {
public:
    virtual ~FontRasterizer() = default;
    /// The text's masks, or nullopt (with a log line naming the font) when it cannot be drawn.
    virtual std::optional<RasterizedText> Rasterize(const TextRequest& request) = 0;
    /// How wide `request`'s text is laid out on one line (its fill, without the outline), in
    /// pixels, without drawing it; nullopt when this rasteriser cannot tell.
    virtual std::optional<int> LineWidth(const TextRequest& /*request*/) { return std::nullopt; }
};

} // namespace engine
