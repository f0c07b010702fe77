/*
 * Draws text into bitmaps with SDL_ttf, as a white fill and, when asked, a matching outline mask.
 * Both Rasterize and LineWidth get their font through a cache keyed by path, size and outline,
 * which in turn reads from a cache of file bytes. An outlined request uses two fonts, one plain
 * and one with the outline set, so neither has its outline changed between calls.
 */
#include "engine/backend/sdl/video/SdlFontRasterizer.h"

#include "engine/backend/sdl/video/SdlBitmapLoader.h"

#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

SdlFontRasterizer::SdlFontRasterizer() {
    // SDL_ttf is started only if nothing else has done so. When it cannot start, Rasterize and
    // LineWidth return nullopt without touching a font.
    ready = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!ready) {
        Log::Error(std::string("text: SDL_ttf could not start: ") + TTF_GetError());
    }
}

SdlFontRasterizer::~SdlFontRasterizer() {
    // Closed here, before the members are destroyed, because open fonts still read their glyphs
    // from `fileBytes`.
    for (auto& [key, font] : fonts) {
        TTF_CloseFont(font);
    }
}

TTF_Font* SdlFontRasterizer::Font(const std::string& path, int size, int outline) {
    if (auto it = fonts.find(std::tie(path, size, outline)); it != fonts.end()) {
        return it->second;
    }
    // Each size opens the font anew; the file's bytes are read once and the glyphs loaded from
    // memory (from the file, every glyph would cost a few seeks and reads).
    auto bytes = fileBytes.find(path);
    if (bytes == fileBytes.end()) {
        std::vector<unsigned char> data;
        if (std::ifstream in(ResolveFontPath(path), std::ios::binary); in) {
            data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // An unreadable file is remembered as empty bytes, so it is not read again here. Map nodes
        // do not move, so the data pointer given to SDL stays valid as other files are added.
        bytes = fileBytes.emplace(path, std::move(data)).first;
    }
    // The bytes are not copied by SDL_RWFromConstMem, so an entry must not change or go while a
    // font made from it is open. The 1 makes SDL_ttf close the stream along with the font.
    TTF_Font* font =
        bytes->second.empty()
            ? TTF_OpenFont(ResolveFontPath(path).c_str(), size) // (its error names what is wrong)
            : TTF_OpenFontRW(SDL_RWFromConstMem(bytes->second.data(), static_cast<int>(bytes->second.size())),
                             1, size);
    if (!font) {
        // Failures are logged once per path, whatever the size or outline. The failed font is not
        // cached, so the next request tries to open it again.
        if (reported.insert(path).second) {
            Log::Error("text: cannot open font '" + path + "': " + TTF_GetError());
        }
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    TTF_SetFontOutline(font, outline);
    fonts.emplace(std::make_tuple(path, size, outline), font);
    return font;
}

Bitmap SdlFontRasterizer::Render(TTF_Font* font, const TextRequest& r) {
    const int align = r.align == HorizontalAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                      : r.align == HorizontalAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                          : TTF_WRAPPED_ALIGN_LEFT;
    // Set on each call because the cached font is shared by requests with different alignments.
    TTF_SetFontWrappedAlign(font, align);
    const SDL_Color white{255, 255, 255, 255};
    // Plain blended rendering makes a single line, so text with a newline needs the wrapped call
    // even when no width is given. A wrap width of 0 then breaks at newlines only.
    const bool multiline = r.wrapWidth > 0 || r.text.find('\n') != std::string::npos;
    SDL_Surface* surface =
        multiline ? TTF_RenderUTF8_Blended_Wrapped(font, r.text.c_str(), white, std::max(r.wrapWidth, 0))
                  : TTF_RenderUTF8_Blended(font, r.text.c_str(), white);
    if (!surface) {
        return {};
    }
    std::string error;
    // A failed render or conversion comes out as an empty bitmap, which Rasterize checks for.
    return TakeSurfaceAsBitmap(surface, error).value_or(Bitmap{});
}

std::optional<RasterizedText> SdlFontRasterizer::Rasterize(const TextRequest& r) {
    if (!ready || r.text.empty() || r.pixelSize <= 0) {
        return std::nullopt;
    }
    TTF_Font* fill = Font(r.fontPath, r.pixelSize, 0);
    if (!fill) {
        return std::nullopt;
    }
    RasterizedText text;
    text.fill = Render(fill, r);
    if (text.fill.Empty()) {
        Log::Warning(std::string("text: cannot draw '") + r.text.substr(0, 40) + "': " + TTF_GetError());
        return std::nullopt;
    }
    if (r.outlinePixels <= 0) {
        return text;
    }
    // If the outlined font cannot be opened, the text is still returned with its fill alone.
    TTF_Font* outlined = Font(r.fontPath, r.pixelSize, r.outlinePixels);
    if (!outlined) {
        return text;
    }
    // The outlined copy gets room for the outline on both sides: a wrap width of 200 with an
    // outline of 2 becomes 204. A width of 0 stays 0, as it means no wrapping.
    TextRequest wider = r;
    if (wider.wrapWidth > 0) {
        wider.wrapWidth += 2 * r.outlinePixels;
    }
    text.outline = Render(outlined, wider);
    // The outlined glyphs are larger by the outline on each side: put the fill in the middle of a
    // mask of the same size, so both draw over the same quad.
    if (!text.outline.Empty()) {
        Bitmap centred(text.outline.width, text.outline.height);
        const int o = r.outlinePixels;
        // With an outline of 2, a 100x20 fill goes into a 104x24 mask at rows 2 to 21 and columns
        // 2 to 101. Rows and columns that would pass the mask's edge are cut off, since the two
        // renders need not differ by exactly twice the outline.
        for (int y = 0; y < text.fill.height && y + o < centred.height; ++y) {
            const int w = std::min(text.fill.width, centred.width - o);
            std::memcpy(
                &centred.rgba[(static_cast<std::size_t>(y + o) * static_cast<std::size_t>(centred.width) +
                               static_cast<std::size_t>(o)) *
                              4],
                &text.fill.rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(text.fill.width) * 4],
                static_cast<std::size_t>(std::max(w, 0)) * 4);
        }
        text.fill = std::move(centred);
    }
    return text;
}

std::optional<int> SdlFontRasterizer::LineWidth(const TextRequest& r) {
    if (!ready || r.text.empty() || r.pixelSize <= 0) {
        return std::nullopt;
    }
    // Measured with the plain font, so the outline adds nothing to the width. SDL_ttf measures the
    // text as one line, and the request's wrap width is not used.
    TTF_Font* fill = Font(r.fontPath, r.pixelSize, 0);
    int width = 0;
    int height = 0;
    if (!fill || TTF_SizeUTF8(fill, r.text.c_str(), &width, &height) != 0) {
        return std::nullopt;
    }
    return width;
}

} // namespace engine
