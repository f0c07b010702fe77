#pragma once

#include "engine/render/Bitmap.h"

#include <optional>
#include <string>

struct SDL_Surface;

namespace engine {

/// Reads an image file (PNG and the other formats SDL_image knows) as RGBA pixels; nullopt with
/// `error` naming the file when it cannot.
std::optional<Bitmap> LoadBitmapFile(const std::string& path, std::string& error);

/// Copies `surface` into an RGBA bitmap and frees it (ownership passes in); nullopt, with
/// `error` set, when it cannot be converted.
std::optional<Bitmap> TakeSurfaceAsBitmap(SDL_Surface* surface, std::string& error);

} // namespace engine
