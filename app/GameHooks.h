#pragma once

namespace engine {
class Application;
class ScriptRunner;
} // namespace engine

namespace game {

/// Builds the game into `app`'s world (content from app.Options().assetsDir) and adds its script
/// commands (`start`, `autoplay`, `click`'s resolver, the dump's `screen`, `popups`, `context`,
/// `match` and `save`). Called once, before the script is loaded.
void Register(engine::Application& app, engine::ScriptRunner& runner);

} // namespace game
