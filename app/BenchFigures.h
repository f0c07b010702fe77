#pragma once

#include <nlohmann/json.hpp>

namespace lanefire {

/// One full 540×960 frame of a busy scene (the widget gallery with 60 notes and trails) drawn by
/// the SDL software renderer offscreen, timed over `frames` frames:
/// {"name":"render_frame","frames":F,"p50_ms":..,"p99_ms":..,"budget_ms":16.67,"bar_p99_ms":8.33}.
nlohmann::ordered_json MeasureSoftwareFrame(int frames = 300);

/// The mixer rendering 1024-frame buffers with 8 playing sources, against the buffer's real
/// duration: {"name":"mixer_buffer","sources":8,"buffer_ms":21.33,"p50_ms":..,"p99_ms":..,
/// "ratio_p99":p99/buffer,"bar_ratio":0.05}.
nlohmann::ordered_json MeasureMixerBuffer(int buffers = 2000);

} // namespace lanefire
