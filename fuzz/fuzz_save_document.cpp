// Fuzz target: the save document (prefs/GameData): read, then written and read back unchanged.
#include "fuzz/QuietLog.h"
#include "game/progress/FuzzLoadSaveDocument.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return game::FuzzLoadSaveDocument(data, size);
}
