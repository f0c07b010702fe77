/*
 * Keeps asset names from reaching files outside the assets folder, in two steps. AssetPathProblem
 * judges the text alone and touches no disk; ResolveAssetFile then follows links on disk and
 * compares real locations. Both return an empty string for success and a message otherwise. The
 * text check has to come first, because joining an absolute name to a root path discards the root.
 */
#include "game/content/AssetPath.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace game {

namespace fs = std::filesystem;

std::string AssetPathProblem(std::string_view relative) {
    if (relative.empty()) {
        return "path is empty";
    }
    const std::string quoted = "path \"" + std::string(relative) + "\"";
    if (relative.front() == '/' || relative.find(':') != std::string_view::npos) {
        return quoted + " is absolute; paths are relative to assets/";
    }
    if (relative.find('\\') != std::string_view::npos) {
        return quoted + " uses '\\'; write '/'";
    }
    if (relative.find('\0') != std::string_view::npos) {
        return quoted + " holds a NUL character";
    }
    std::size_t start = 0;
    // The `<=` gives a trailing slash its own empty part: for "a/" the second pass starts at 2,
    // equal to the size, and is refused.
    while (start <= relative.size()) {
        const std::size_t end = std::min(relative.find('/', start), relative.size());
        const std::string_view part = relative.substr(start, end - start);
        if (part.empty() || part == ".") {
            return quoted + " has an empty or '.' part";
        }
        if (part == "..") {
            return quoted + " climbs out with '..'; paths must stay inside assets/";
        }
        start = end + 1;
    }
    return {};
}

std::string ResolveAssetFile(const std::string& assetsRoot, std::string_view relative,
                             std::string& fullPath) {
    const std::string name(relative);
    std::error_code error;
    const fs::path root = fs::weakly_canonical(fs::path(assetsRoot), error);
    const fs::path candidate = fs::path(assetsRoot) / name;
    if (!fs::exists(candidate, error)) {
        return "file " + name + " not found";
    }
    const fs::path real = fs::canonical(candidate, error);
    if (error) {
        return "file " + name + " cannot be resolved (" + error.message() + ")";
    }
    // A link inside assets/ may point anywhere; what is read must still be inside.
    const auto [rootEnd, realIt] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    // Whole components are compared, so /x/assets2 does not count as inside /x/assets; only a
    // fully matched root passes.
    if (rootEnd != root.end()) {
        return "file " + name + " leaves the assets folder";
    }
    if (!fs::is_regular_file(real, error)) {
        return "file " + name + " is not a regular file";
    }
    fullPath = real.string();
    return {};
}

} // namespace game
