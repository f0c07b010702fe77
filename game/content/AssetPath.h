#pragma once

#include <string>
#include <string_view>

namespace game {

/// Why `relative` cannot name a file inside the assets folder, or empty when it can: it must be
/// non-empty, use `/`, have no empty, `.` or `..` part and not be absolute.
std::string AssetPathProblem(std::string_view relative);

/// Finds `relative` (already checked by AssetPathProblem) under `assetsRoot`: fills `fullPath`
/// and returns empty, or returns why not ("file x not found", "x leaves the assets folder" when a
/// link points outside, "x is not a file").
std::string ResolveAssetFile(const std::string& assetsRoot, std::string_view relative, std::string& fullPath);

} // namespace game
