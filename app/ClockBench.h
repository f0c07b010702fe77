#pragma once

#include "engine/app/CommandLine.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Application;
}
namespace game {
class GameplayController;
}

namespace lanefire {

/// What playing a started match to the end of its chart (or its loss) took.
struct PlayedMatch {
    std::int64_t frames = 0;
    double seconds = 0; // wall time
};
/// Runs frames until the match that `controller` plays has started and its chart has ended (or
/// the match is lost), at most 200 s of frames at 240 a second.
PlayedMatch PlayToTheChartsEnd(engine::Application& app, const game::GameplayController& controller);

/// A whole match in a real window with the sound device (run it with SDL_AUDIODRIVER=dummy under
/// Xvfb, where the dummy driver plays in real time): each frame, the match clock against the song
/// as the player hears it (playback position less what waits in the device's buffers), and the
/// frames drawn a second. {"name":"window_clock","song":..,"frames":..,"samples":..,
/// "gap_after_1s_max_ms":..,"gap_after_1s_p99_ms":..,"gap_first_ms":..,"fps":..,"bar_ms":2}.
/// Headless `options` measure the same on the headless driver.
nlohmann::ordered_json MeasureWindowClock(const engine::LaunchOptions& options,
                                          const char* song = "StreetlightHum",
                                          const char* difficulty = "NORMAL");

/// `measure` run in a child process (a process runs one game), its figure as a JSON line; a
/// figure named `figureName` with an "error" when the child gives none.
std::string MeasureInChildProcess(const char* figureName,
                                  const std::function<nlohmann::ordered_json()>& measure);

/// MeasureWindowClock in a child process, its figure as a JSON line.
std::string MeasureWindowClockApart(const engine::LaunchOptions& options);

} // namespace lanefire
