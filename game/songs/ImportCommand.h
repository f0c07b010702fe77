#pragma once

#include <filesystem>
#include <ostream>
#include <span>
#include <string>

namespace game::songs {

/// `lanefire import PATH... [--audio FILE] [--data-dir DIR]`: imports each PATH into DIR's song
/// library (default: the platform's data folder), printing one line per song. Exit code 0 when
/// every import succeeded (or was there already), 1 when any failed, 2 for bad arguments.
int RunImportCommand(std::span<const std::string> args, const std::filesystem::path& defaultDataDir,
                     std::ostream& out, std::ostream& err);

} // namespace game::songs
