#pragma once

#include <string_view>

namespace engine {

/// Reports a broken programmer contract (file, line, the condition and a hint at the fix)
/// and aborts. Bad outside data never comes here: it is reported and recovered from.
[[noreturn]] void AssertFailed(const char* condition, std::string_view message, const char* file, int line);

} // namespace engine

#define ENGINE_ASSERT(condition, message)                                                                    \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            ::engine::AssertFailed(#condition, (message), __FILE__, __LINE__);                               \
        }                                                                                                    \
    } while (false)
