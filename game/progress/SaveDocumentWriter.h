#pragma once

#include "game/progress/GameData.h"

#include <string>

namespace game {

/// The save document of `data`: one compact JSON object with a member per field in the order of
/// GameData::SaveMembers; ints and bools as JSON, floats in their shortest form with a point ("1.0"),
/// enumeration values as integers, maps as objects keyed by member names in insertion order, dates in ISO
/// 8601. An enumeration value that names no member (a programmer error) is logged and left out of a list or
/// map, or written as the field's default, so the document always reads back.
std::string WriteSaveDocument(const GameData& data);
/// The same document written into `out` (emptied first): a kept buffer, once grown to a
/// document's size, writes the next without allocating.
void WriteSaveDocument(const GameData& data, std::string& out);

} // namespace game
