/*
 * Decides whether a path written in a prefab may be opened. It first rejects bad forms by text
 * alone, then resolves links on disk and checks that the result still lies under the assets
 * folder. full is written only on success.
 */
#include "engine/ui/prefab/PrefabPaths.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace engine {

std::string ResolveAssetPath(std::string_view relative, const std::string& assetsDir, std::string& full) {
    if (relative.empty()) {
        return "is an empty path";
    }
    if (relative.front() == '/' || relative.front() == '\\' || relative.find(':') != std::string_view::npos ||
        relative.find('\\') != std::string_view::npos || relative.find('\0') != std::string_view::npos) {
        return "is not a path relative to the assets folder";
    }
    // Compares whole segments: "a/../b" is refused, while "a..b/c" passes.
    std::string_view rest = relative;
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        if (rest.substr(0, slash) == "..") {
            return "leaves the assets folder";
        }
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(fs::path(assetsDir), ec);
    const fs::path target = fs::weakly_canonical(fs::path(assetsDir) / fs::path(relative), ec);
    if (ec) {
        return "cannot be resolved";
    }
    // A link inside the folder may still point out of it.
    auto mismatch = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
    // The comparison goes by path element, so /data/assets2 does not count as inside /data/assets,
    // as it would with a plain text prefix.
    if (mismatch.first != root.end()) {
        return "leaves the assets folder";
    }
    if (!fs::is_regular_file(target, ec)) {
        return "is not a file in the assets folder";
    }
    full = target.string();
    return {};
}

} // namespace engine
