#include "app/Backends.h"

namespace lanefire {

// The SDL backend (engine/backend/sdl) is built here once it exists: it returns its window backend,
// or its offscreen one when headless, and registers `screenshot` through Backend::RegisterCommands.
std::unique_ptr<engine::Backend> CreateBackend(const engine::LaunchOptions& options) {
    (void)options;
    return nullptr;
}

} // namespace lanefire
