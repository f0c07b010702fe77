#include "app/GameHooks.h"

namespace game {

// Nothing yet: the game is wired in here (or this file gives way to one under game/) once it can
// start. Until then the runner's placeholders answer "... is not available yet".
void Register(engine::Application& app, engine::ScriptRunner& runner) {
    (void)app;
    (void)runner;
}

} // namespace game
