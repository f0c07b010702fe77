#pragma once

namespace engine {
class Application;
class ScriptRunner;
} // namespace engine

#include <string>

namespace game {

/// Registers the game's component types, then starts reading the content catalogue and the
/// scene and panel files from `assetsDir` on threads of their own, so that they overlap what the
/// caller does next (opening the window); Register takes the results (or reads them itself when
/// nothing was started for that folder). Until then the caller reads and registers no prefabs.
/// A headless run also starts rendering the menu music, which its main screen waits for; a
/// window's main screen starts it whenever it is ready, so there it renders after the start-up it
/// would slow down.
void StartLoadingContent(const std::string& assetsDir, bool headless);

/// Builds the game into `app`'s world (content from app.Options().assetsDir) and adds its script
/// commands (`start`, `autoplay`, `click`'s resolver, the dump's `screen`, `popups`, `context`,
/// `match` and `save`). Called once, before the script is loaded.
void Register(engine::Application& app, engine::ScriptRunner& runner);

} // namespace game
