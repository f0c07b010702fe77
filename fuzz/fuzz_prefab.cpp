// Fuzz target: a prefab file against the engine's own components.
#include "engine/ui/prefab/Prefab.h"
#include "fuzz/QuietLog.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return engine::FuzzLoadPrefab(data, size);
}
