#pragma once

#include "engine/base/Math.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A colour from "#rrggbb" or "#rrggbbaa", or none.
std::optional<Color> ParseColor(std::string_view text);

/// Checks an asset path (relative, no "..", inside `assetsDir`, an existing file) and gives its
/// full path. Returns the problem ("is outside the assets folder"), empty when it is fine.
std::string ResolveAssetPath(std::string_view relative, const std::string& assetsDir, std::string& full);

} // namespace engine
