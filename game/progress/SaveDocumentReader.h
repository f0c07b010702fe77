#pragma once

#include "game/progress/GameData.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
/// Ranges of values are checked apart, by HoldToRanges.
SaveDocumentRead ReadSaveDocument(std::string_view text);

/// What holding a record's values to their ranges found, one text per value.
struct SaveRangeCheck {
    /// Values held to their range with the rest of the record kept ("LifeCount: -3 is below 3,
    /// mended to 3").
    std::vector<std::string> mended;
    /// Values whose range fault makes the document count as damaged ("Gold: -5000 is below 0");
    /// they are held to their range too, so the record is usable as a last resort.
    std::vector<std::string> damaged;
    bool Clean() const { return mended.empty() && damaged.empty(); }
};

/// Holds every value of `record` to its range, by the rule of its member (the table in
/// SaveDocumentReader.cpp). With `now` (the unbiased clock), times may not lie later than it.
SaveRangeCheck HoldToRanges(GameData& record, std::optional<DateTime> now = std::nullopt);

} // namespace game
