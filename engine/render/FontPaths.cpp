/*
 * Joins relative font paths to one program-wide root at each call, so resolving again after
 * SetFontRoot can give a different path.
 */
#include "engine/render/FontRasterizer.h"

namespace engine {
namespace {

// A function-local static is constructed on first use, even during static initialisation.
std::filesystem::path& Root() {
#ifdef LANEFIRE_DEFAULT_ASSETS_DIR
    static std::filesystem::path root = LANEFIRE_DEFAULT_ASSETS_DIR;
#else
    static std::filesystem::path root = "assets";
#endif
    return root;
}

} // namespace

void SetFontRoot(std::filesystem::path root) {
    Root() = std::move(root);
}

const std::filesystem::path& FontRoot() {
    return Root();
}

std::string ResolveFontPath(const std::string& fontPath) {
    const std::filesystem::path path(fontPath);
    return path.is_absolute() ? fontPath : (Root() / path).string();
}

} // namespace engine
