/*
 * Ends the program on a broken contract, after writing where and why to stderr.
 */
#include "engine/base/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

void AssertFailed(const char* condition, std::string_view message, const char* file, int line) {
    // The view need not be null-terminated, so its length is passed along.
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n  %.*s\n", file, line, condition,
                 static_cast<int>(message.size()), message.data());
    std::abort();
}

} // namespace engine
