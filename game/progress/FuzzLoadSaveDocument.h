#pragma once

#include <cstddef>
#include <cstdint>

namespace game {

/// libFuzzer entry for the save document: reads `data` as a document and, when it is one, checks
/// that writing it and reading the text back gives the same record and the same text. Returns 0;
/// a broken round trip aborts with a message, which is how the fuzzer reports it.
int FuzzLoadSaveDocument(const std::uint8_t* data, std::size_t size);

} // namespace game
