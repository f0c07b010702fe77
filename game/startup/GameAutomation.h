#pragma once

#include <string>
#include <string_view>

namespace engine {
class ScriptRunner;
}

namespace game {

/// The game's script commands and dump fields:
/// - `start free SONG DIFF`, `start story WEEK DIFF`, `start endless`: enter a match as the menus
///   do (SONG / WEEK a member name or number, DIFF EASY, NORMAL or HARD; checked when read);
/// - `autoplay on|off`: the match's bot keeps the target under the next player note;
/// - dump fields `screen`, `popups`, `context`, `match` and `save`.
/// Game commands first run frames until the splash start-up has shown the main screen (at most
/// StartupFrameLimit), and fail with a clear message when it never does.
void RegisterAutomation(engine::ScriptRunner& runner);

/// Frames a game command waits for the main screen at most (10 game seconds).
inline constexpr int StartupFrameLimit = 600;

/// Why `start` with these words cannot run, or empty when it can.
std::string CheckStartArguments(std::string_view mode, std::string_view id, std::string_view diff,
                                std::size_t count);

} // namespace game
