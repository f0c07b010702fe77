#pragma once

#include "engine/app/Backend.h"
#include "engine/app/CommandLine.h"

#include <memory>

namespace lanefire {

/// The backend for this run: a window with sound, or (with `options.headless`) an offscreen
/// surface and a mixer pulled once per frame. Null when this build has none; a headless run then
/// falls back to engine::NullBackend and a windowed run stops with a message.
std::unique_ptr<engine::Backend> CreateBackend(const engine::LaunchOptions& options);

} // namespace lanefire
