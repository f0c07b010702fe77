#pragma once

#include "engine/app/CommandLine.h"

#include <nlohmann/json.hpp>

#include <string>

namespace lanefire {

/// A match in a real window (run it under Xvfb with SDL_AUDIODRIVER=dummy), played by a second X
/// client that moves the pointer through the X server as a mouse would (XTest): whenever a player
/// note has come within reach of the target line, the pointer is dragged onto its lane at a random
/// moment of the frame, and the time from that event to the note's judgement is taken, with the
/// frame it was judged in against the first frame that began after the event.
/// {"name":"window_input","song":..,"refresh_hz":..,"fps":..,"samples":..,
///  "event_to_judgement_p50_ms":..,"..._p99_ms":..,"..._max_ms":..,"frame_ms":..,
///  "judged_in_first_frame":..,"later_frames_max":..,"judged_in_receiving_frame":..,
///  "frames_after_receipt_max":..}: the last two against the frame whose input first showed the
///  move (an event sent just before a frame starts may reach the game only in the next one).
///  `options.refreshHz` sets the pace.
nlohmann::ordered_json MeasureWindowInput(const engine::LaunchOptions& options,
                                          const char* song = "StreetlightHum",
                                          const char* difficulty = "EASY");

/// MeasureWindowInput in a child process (a process runs one game), its figure as a JSON line.
std::string MeasureWindowInputApart(const engine::LaunchOptions& options);

} // namespace lanefire
