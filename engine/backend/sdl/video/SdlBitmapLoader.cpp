/*
 * Turns image files and SDL surfaces into tightly packed RGBA bitmaps. Loading a file ends in the
 * same conversion that surfaces from elsewhere go through.
 */
#include "engine/backend/sdl/video/SdlBitmapLoader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace engine {

std::optional<Bitmap> LoadBitmapFile(const std::string& path, std::string& error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        error = "cannot read image '" + path + "': " + IMG_GetError();
        return std::nullopt;
    }
    std::optional<Bitmap> bitmap = TakeSurfaceAsBitmap(loaded, error);
    if (!bitmap) {
        // The surface is already freed at this point, whether or not the conversion worked.
        error = "cannot convert image '" + path + "': " + error;
    }
    return bitmap;
}

std::optional<Bitmap> TakeSurfaceAsBitmap(SDL_Surface* surface, std::string& error) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) {
        error = SDL_GetError();
        return std::nullopt;
    }
    Bitmap out(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Rows are copied one by one because a surface's pitch may exceed its width in bytes: with
    // width 3 and pitch 16, row 2 is read from byte 32 and written to byte 24.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(out.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w) * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

} // namespace engine
