#pragma once

#include "game/content/ContentCatalogue.h"

#include <string>

namespace game {

/// Checks what the game relies on in the authored lists: identifiers unique within each list;
/// one song for each Vexa_Song and one week for each Vexa_Week; a record for every character,
/// gun, skin and quest identifier. (Three Datas per song are checked as the songs are read.)
/// Returns the first problem ("catalogue/songs.json: no record for the song Song37") or empty.
std::string CheckContentContract(const ContentCatalogue& catalogue);

} // namespace game
