#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace artgen {

/// The seed the committed art was generated with.
inline constexpr std::uint64_t CommittedSeed = 7031;

/// Every generated file: path relative to assets/ → its bytes.
using FileSet = std::map<std::string, std::string>;

/// Builds all art: characters, player skins, guns, crosshairs, effects, stages, date backdrops.
/// The same seed always gives the same bytes.
FileSet GenerateAll(std::uint64_t seed);

/// The asset folders the generator owns (every file in them comes from GenerateAll).
const std::vector<std::string>& OwnedFolders();

} // namespace artgen
