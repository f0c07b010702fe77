#pragma once

#include "game/progress/GameData.h"

#include <optional>
#include <string>
#include <string_view>

namespace game {

/// What reading a save document gave: the record, or why the text is not one.
struct SaveDocumentRead {
    /// The record; none when the text could not be read as one.
    std::optional<GameData> record;
    /// Empty on success, else the field and the fault ("CharDatas: \"Nobody\" names no character").
    std::string error;
};

/// Reads a save document. Members may come in any order, members the record does not have are
/// ignored and missing ones keep the defaults of a new GameData. Anything else that does not fit
/// the record — text that is not JSON, a value of the wrong type, a map key or an enumeration
/// value that names no member, a number out of range, a bad date — makes the whole text unreadable.
SaveDocumentRead ReadSaveDocument(std::string_view text);

} // namespace game
