#pragma once

namespace engine {
class Application;
class ScriptRunner;
} // namespace engine

#include <string>

namespace game {

/// Starts reading the content catalogue from `assetsDir` on a thread of its own, so that it
/// overlaps what the caller does next (opening the window); Register takes the result (or reads
/// the catalogue itself when nothing was started for that folder). A headless run also starts
/// rendering the menu music, which its main screen waits for; a window's main screen starts it
/// whenever it is ready, so there it renders after the start-up it would slow down.
void StartLoadingCatalogue(const std::string& assetsDir, bool headless);

/// Builds the game into `app`'s world (content from app.Options().assetsDir) and adds its script
/// commands (`start`, `autoplay`, `click`'s resolver, the dump's `screen`, `popups`, `context`,
/// `match` and `save`). Called once, before the script is loaded.
void Register(engine::Application& app, engine::ScriptRunner& runner);

} // namespace game
