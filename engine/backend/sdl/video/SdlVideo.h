#pragma once

#include "engine/backend/sdl/video/SdlFontRasterizer.h"
#include "engine/backend/sdl/video/SdlRenderDevice.h"
#include "engine/render/Letterbox.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class BandedRasterDevice;
class SoftwareRasterDevice;

/// How to open the video output.
struct SdlVideoOptions {
    /// No window: draw on the CPU (SoftwareRasterDevice) into an offscreen 540×960 frame.
    bool headless = false;
    std::string title = "Lanefire";
    /// Window size in screen points (default the design size).
    int windowWidth = 540;
    int windowHeight = 960;
    bool vsync = true;
    /// The display's refresh rate, frames a second, when the display does not report it (0: ask
    /// the display). Frames are paced to it.
    int refreshHz = 0;
};

/// The picture side of the SDL backend: a resizable, high-DPI window (or an offscreen frame)
/// that shows the 540×960 design space scaled to fit and letterboxed. Frames are drawn into a
/// target of the design space's size on screen, so a screenshot can be taken at any time. Without
/// a GPU (no direct rendering on the X server, or GL from Mesa's llvmpipe), frames are drawn by the
/// engine's rasterizer instead and copied to the window's surface, which X shows from shared
/// memory; where there is no window surface they are streamed into that texture, so the driver
/// draws one quad.
class SdlVideo {
public:
    /// Opens the output; null with `error` set when it cannot.
    static std::unique_ptr<SdlVideo> Create(const SdlVideoOptions& options, std::string& error);
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    RenderDevice& Device() { return *device; }
    FontRasterizer& Fonts() { return *fonts; }
    bool IsHeadless() const { return headless; }
    SDL_Window* Window() const { return window; }

    /// Where the design space is on the output (recomputed on resize).
    const Letterbox& Layout() const { return layout; }
    /// Window points to design pixels.
    Vector2 WindowToDesign(float x, float y) const;
    /// Re-fits the design space to the output after the window changed size.
    void Relayout();
    void ToggleFullscreen();

    /// Shows the frame drawn since the last call, with black bars around it, and waits until the
    /// next frame is due (vsync, or a sleep to keep 60 frames a second). Headless: finishes drawing
    /// the frame and returns at once.
    void Present();
    /// Writes the current frame as a PNG. False with `error` set on failure.
    bool Screenshot(const std::string& path, std::string& error);
    /// The current frame's pixels (output resolution); nullopt when they cannot be read.
    std::optional<Bitmap> ReadFrame();

private:
    SdlVideo() = default;
    SDL_Surface* CaptureSurface(std::string& error);
    /// Shows frames from the window's own surface (no renderer). False when the window has none.
    bool UseWindowSurface();
    /// Makes the renderer; if it would draw in software, the window surface is used instead
    /// where there is one. False with `error` set when there is no renderer at all.
    bool OpenRenderer(bool wantVsync, std::string& error);
    void Pace();
    /// Refresh rate of the window's display (the options' rate if given, else 60 when it does not
    /// say).
    int RefreshRate();

    bool headless = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* target = nullptr; // windowed target (streamed: the texture), the size of the viewport
    std::unique_ptr<RenderDevice> device;
    SdlRenderDevice* gpuDevice = nullptr;         // windowed: the device, over `renderer`
    SoftwareRasterDevice* rasterDevice = nullptr; // headless or drawn by the engine: the frame
    BandedRasterDevice* banded = nullptr;         // a window's frames drawn by the engine: the device
    bool streamed = false;          // windowed, frames drawn by rasterDevice and copied into `target`
    SDL_Surface* surface = nullptr; // windowed without a renderer: the window's surface (SDL's)
    bool barsCleared = false;       // the surface's letterbox bars are black
    std::unique_ptr<SdlFontRasterizer> fonts;
    Letterbox layout;
    int outputWidth = 1; // the window's drawable size in pixels, as of the last Relayout
    int outputHeight = 1;
    bool vsync = false;
    std::uint64_t nextDue = 0; // performance counter at which the last frame was due to end
    int refreshRate = 0;       // of the window's display, frames a second
    int refreshOverride = 0;   // SdlVideoOptions::refreshHz
    std::uint64_t refreshAskedAt = 0;
};

} // namespace engine
