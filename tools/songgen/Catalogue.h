#pragma once

#include "tools/songgen/Roster.h"

#include <string>

namespace songgen {

/// The catalogue files, each {"records": [...]} with one record a line, fields named as the
/// records' fields and paths relative to assets/.
std::string SongsJson(const Roster& r);
std::string WeeksJson(const Roster& r);
std::string CharactersJson(const Roster& r);
std::string GunsJson(const Roster& r);
std::string SkinsJson(const Roster& r);
std::string QuestsJson(const Roster& r);

} // namespace songgen
