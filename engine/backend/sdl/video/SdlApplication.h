#pragma once

#include "engine/app/Application.h"
#include "engine/backend/sdl/video/SdlBackend.h"

#include <memory>
#include <string>

namespace engine {

/// An application drawing through a new SDL backend, attached to its world: offscreen on a fixed
/// 1/60 s clock when `options.headless`, else a window on the real clock.
struct SdlApp {
    std::unique_ptr<Application> app;
    /// The backend inside `app` (for screenshots and the video output).
    SdlBackend* sdl = nullptr;

    explicit operator bool() const { return app != nullptr; }
};

/// Opens the video output and builds the application over it; empty, with `error` set, when the
/// output cannot be opened.
SdlApp CreateSdlApplication(const SdlVideoOptions& options, std::string& error, LaunchOptions launch = {});

} // namespace engine
