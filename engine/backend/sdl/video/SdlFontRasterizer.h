#pragma once

#include "engine/render/FontRasterizer.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

/// Rasterises text with SDL_ttf (blended, anti-aliased). Fonts are opened once per file, size
/// and outline width and kept open.
class SdlFontRasterizer final : public FontRasterizer {
public:
    SdlFontRasterizer();
    ~SdlFontRasterizer() override;
    SdlFontRasterizer(const SdlFontRasterizer&) = delete;
    SdlFontRasterizer& operator=(const SdlFontRasterizer&) = delete;

    std::optional<RasterizedText> Rasterize(const TextRequest& request) override;
    std::optional<int> LineWidth(const TextRequest& request) override;

private:
    TTF_Font* Font(const std::string& path, int size, int outline);
    Bitmap Render(TTF_Font* font, const TextRequest& request);

    // Transparent, so a lookup by (path, size, outline) copies no path.
    std::map<std::tuple<std::string, int, int>, TTF_Font*, std::less<>> fonts;
    // Each font file's bytes, which every size of it reads from (kept while fonts are open).
    std::map<std::string, std::vector<unsigned char>, std::less<>> fileBytes;
    std::set<std::string> reported; // fonts whose failure was logged already
    bool ready = false;
};

} // namespace engine
