// Fuzz target: a catalogue document (assets/catalogue), read as each of the six record kinds.
#include "fuzz/QuietLog.h"
#include "game/content/RecordParser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return game::FuzzCatalogueRecords(data, size);
}
