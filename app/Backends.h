#pragma once

#include "engine/app/Backend.h"
#include "engine/app/CommandLine.h"
#include "engine/time/Clock.h"

#include <memory>

namespace lanefire {

/// The backend for this run: a window with sound, or (with `options.headless`) an offscreen
/// surface and a mixer pulled once per frame. Null when this build has none; a headless run then
/// falls back to engine::NullBackend and a windowed run stops with a message.
std::unique_ptr<engine::Backend> CreateBackend(const engine::LaunchOptions& options);

/// The frame clock for this run: exactly 1/60 s a frame headless, the real time in a window.
std::unique_ptr<engine::ClockSource> CreateClock(const engine::LaunchOptions& options);

} // namespace lanefire
