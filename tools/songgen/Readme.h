#pragma once

#include "tools/songgen/Roster.h"
#include "tools/songgen/SongStats.h"

#include <string>
#include <vector>

namespace songgen {

/// assets/README.md: what the generated content is, how gold is earned against what it buys,
/// with the numbers taken from the roster itself, and a table of every song.
std::string ReadmeText(const Roster& roster, const std::vector<SongStats>& stats);

} // namespace songgen
