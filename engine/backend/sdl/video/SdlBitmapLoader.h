#pragma once

#include "engine/render/Bitmap.h"

#include <optional>
#include <string>

namespace engine {

/// Reads an image file (PNG and the other formats SDL_image knows) as RGBA pixels; nullopt with
/// `error` naming the file when it cannot.
std::optional<Bitmap> LoadBitmapFile(const std::string& path, std::string& error);

} // namespace engine
