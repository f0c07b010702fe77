/*
 * Uses arbitrary bytes to test that the save document's reader, writer and range check agree with
 * each other. Input the reader refuses ends the run once an error text is confirmed; accepted
 * input is written, read back and compared, first as read and then held to its ranges.
 */
#include "game/progress/FuzzLoadSaveDocument.h"

#include "engine/base/Assert.h"
#include "game/progress/SaveDocumentReader.h"
#include "game/progress/SaveDocumentWriter.h"

#include <string_view>

namespace game {

int FuzzLoadSaveDocument(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    SaveDocumentRead first = ReadSaveDocument(text);
    if (!first.record) {
        ENGINE_ASSERT(!first.error.empty(), "an unreadable document must say why");
        return 0;
    }
    std::string written = WriteSaveDocument(*first.record);
    SaveDocumentRead again = ReadSaveDocument(written);
    ENGINE_ASSERT(again.record.has_value(),
                  "the writer produced a document the reader refuses: " + again.error);
    ENGINE_ASSERT(*again.record == *first.record, "a written record reads back different");
    // The text is compared as well because equal records need not be identical: 0.0f == -0.0f.
    ENGINE_ASSERT(WriteSaveDocument(*again.record) == written, "writing is not stable over a round trip");
    // Holding to the ranges settles in one pass, and what it leaves is written and read back clean.
    GameData held = *first.record;
    // Both passes get the same fixed time, so a result depends on the input alone and can be
    // reproduced.
    HoldToRanges(held, DateTime::FromTicks(638'000'000'000'000'000, DateKind::Utc));
    GameData heldAgain = held;
    ENGINE_ASSERT(
        HoldToRanges(heldAgain, DateTime::FromTicks(638'000'000'000'000'000, DateKind::Utc)).Clean(),
        "a record held to its ranges is out of range again");
    SaveDocumentRead heldRead = ReadSaveDocument(WriteSaveDocument(held));
    ENGINE_ASSERT(heldRead.record && *heldRead.record == held, "a held record does not read back the same");
    return 0;
}

} // namespace game
