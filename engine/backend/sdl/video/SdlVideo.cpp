#include "engine/backend/sdl/video/SdlVideo.h"

#include "engine/base/Log.h"
#include "engine/render/DesignSpace.h"
#include "engine/render/raster/SoftwareRasterDevice.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string_view>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {
namespace {

/// A software GL driver (Mesa's, as under Xvfb) takes a buffer the size of the frame on every
/// swap and frees it again; glibc maps blocks that big straight from the system and unmaps them
/// on free, so every frame faulted in megabytes of fresh zeroed pages. Served from the heap and
/// kept there, the same block comes back each frame.
void KeepFrameSizedBlocks() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

/// Whether the renderer's triangles are rasterised on the CPU anyway: SDL's software renderer, or
/// GL from a software driver (Mesa's llvmpipe or softpipe, as under Xvfb). Our own rasterizer is
/// then much faster, and the driver is left one textured quad a frame.
bool DrawsInSoftware(const SDL_RendererInfo& info) {
#ifdef __EMSCRIPTEN__
    // In a browser every frame is the engine's own: one upload a frame costs the same on any GPU,
    // and where WebGL itself is software (SwiftShader) the driver's triangles and render targets
    // were too slow for 60 frames a second. The canvas holds the picture at its design size
    // (web/pixel-ratio.js) and the browser scales it to the screen.
    static_cast<void>(info);
    return true;
#endif
    const std::string_view name = info.name ? info.name : "";
    if ((info.flags & SDL_RENDERER_SOFTWARE) != 0 || name == "software") {
        return true;
    }
    if (!name.starts_with("opengl") || !SDL_GL_GetCurrentContext()) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = getString ? getString(0x1F01) : nullptr; // GL_RENDERER
    const std::string_view gl = text ? reinterpret_cast<const char*>(text) : "";
    return gl.find("llvmpipe") != gl.npos || gl.find("softpipe") != gl.npos ||
           gl.find("Software Rasterizer") != gl.npos;
}

} // namespace

std::unique_ptr<SdlVideo> SdlVideo::Create(const SdlVideoOptions& options, std::string& error) {
    std::unique_ptr<SdlVideo> video(new SdlVideo());
    video->headless = options.headless;
    video->refreshOverride = options.refreshHz;
    if (options.headless) {
        // Our own rasterizer: it needs no video driver, and SDL's software triangles are too slow
        // for a frame budget.
        auto raster = std::make_unique<SoftwareRasterDevice>(static_cast<int>(DesignWidth),
                                                             static_cast<int>(DesignHeight));
        video->rasterDevice = raster.get();
        video->device = std::move(raster);
        video->layout = Letterbox::Fit(DesignWidth, DesignHeight, DesignWidth, DesignHeight);
    } else {
        KeepFrameSizedBlocks();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("cannot start SDL video: ") + SDL_GetError();
            return nullptr;
        }
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0"); // touches are read as touches, not twice
        video->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                         SDL_WINDOWPOS_CENTERED, options.windowWidth, options.windowHeight,
                                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!video->window) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return nullptr;
        }
        SDL_SetWindowMinimumSize(video->window, 135, 240);
        const Uint32 flags = SDL_RENDERER_TARGETTEXTURE | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        video->renderer = SDL_CreateRenderer(video->window, -1, SDL_RENDERER_ACCELERATED | flags);
        if (!video->renderer) {
            video->renderer = SDL_CreateRenderer(video->window, -1, flags);
        }
        if (!video->renderer) {
            error = std::string("cannot make a renderer: ") + SDL_GetError();
            return nullptr;
        }
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(video->renderer, &info) == 0) {
            video->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
            Log::Info(std::string("video: renderer ") + info.name +
                      (video->vsync ? " with vsync" : " without vsync"));
            video->streamed = DrawsInSoftware(info);
        }
    }
    if (video->streamed) {
        // Frames drawn by our rasterizer into memory, streamed to one texture and shown from it.
        Log::Info("video: the renderer draws in software; frames are drawn by the engine and streamed to it");
        auto raster = std::make_unique<SoftwareRasterDevice>(static_cast<int>(DesignWidth),
                                                             static_cast<int>(DesignHeight));
        video->rasterDevice = raster.get();
        video->device = std::move(raster);
    } else if (!options.headless) {
        auto gpu = std::make_unique<SdlRenderDevice>(video->renderer);
        video->gpuDevice = gpu.get();
        video->device = std::move(gpu);
    }
    video->fonts = std::make_unique<SdlFontRasterizer>();
    video->Relayout();
    return video;
}

SdlVideo::~SdlVideo() {
    fonts.reset();
    device.reset();
    if (target) {
        SDL_DestroyTexture(target);
    }
    if (renderer) {
        SDL_DestroyRenderer(renderer);
    }
    if (window) {
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void SdlVideo::Relayout() {
    if (headless) {
        rasterDevice->SetScale(1);
        return;
    }
    int w = 0;
    int h = 0;
    // The output's size, not the frame target's: with a target set SDL reports the target's size,
    // and a relayout after a resize would keep the old picture size.
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_GetRendererOutputSize(renderer, &w, &h);
    outputWidth = std::max(w, 1);
    outputHeight = std::max(h, 1);
    layout = Letterbox::Fit(static_cast<float>(w), static_cast<float>(h), DesignWidth, DesignHeight);
    const int tw = std::max(static_cast<int>(layout.viewport.width), 1);
    const int th = std::max(static_cast<int>(layout.viewport.height), 1);
    int oldW = 0;
    int oldH = 0;
    if (target) {
        SDL_QueryTexture(target, nullptr, nullptr, &oldW, &oldH);
    }
    if (!target || oldW != tw || oldH != th) {
        if (target) {
            SDL_DestroyTexture(target);
        }
        target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                   streamed ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_TARGET, tw, th);
        if (!target) {
            Log::Error(std::string("video: cannot make the frame target: ") + SDL_GetError());
        }
    }
    if (streamed) {
        rasterDevice->Resize(tw, th);
        rasterDevice->SetScale(static_cast<float>(tw) / DesignWidth);
        return;
    }
    gpuDevice->SetScale(static_cast<float>(tw) / DesignWidth);
    SDL_SetRenderTarget(renderer, target);
}

Vector2 SdlVideo::WindowToDesign(float x, float y) const {
    if (headless) {
        return {x, y};
    }
    int ww = 1;
    int wh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    return layout.WindowToDesign({x, y}, {static_cast<float>(ww), static_cast<float>(wh)},
                                 {static_cast<float>(outputWidth), static_cast<float>(outputHeight)});
}

void SdlVideo::ToggleFullscreen() {
    if (!window) {
        return;
    }
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    Relayout();
}

void SdlVideo::Present() {
    if (headless) {
        return; // drawn already
    }
    if (streamed && target) {
        // The same texture every frame: the frame's bytes are copied in, nothing is allocated.
        SDL_UpdateTexture(target, nullptr, rasterDevice->Bytes(), rasterDevice->Width() * 4);
    }
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect dst{static_cast<int>(layout.viewport.x), static_cast<int>(layout.viewport.y),
                       static_cast<int>(layout.viewport.width), static_cast<int>(layout.viewport.height)};
    SDL_RenderCopy(renderer, target, nullptr, &dst);
    SDL_RenderPresent(renderer);
    if (!streamed) {
        SDL_SetRenderTarget(renderer, target);
    }
    Pace();
}

int SdlVideo::RefreshRate() {
    if (refreshOverride > 0) {
        return refreshOverride;
    }
    // Asked again now and then: the window may have moved to another display.
    const std::uint64_t now = SDL_GetPerformanceCounter();
    if (refreshRate == 0 || now - refreshAskedAt > SDL_GetPerformanceFrequency()) {
        refreshAskedAt = now;
        SDL_DisplayMode mode{};
        const int display = window ? SDL_GetWindowDisplayIndex(window) : -1;
        refreshRate = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
                          ? mode.refresh_rate
                          : 60;
    }
    return refreshRate;
}

void SdlVideo::Pace() {
#ifdef __EMSCRIPTEN__
    return; // the browser's animation frames pace the loop; waiting here would block the page
#endif
    // One frame per refresh of the window's display (60, 90, 120 Hz...): vsync paces by itself; without
    // it, sleep to the display's rate (60 when the display does not say).
    const std::uint64_t freq = SDL_GetPerformanceFrequency();
    const std::uint64_t frame = freq / static_cast<std::uint64_t>(RefreshRate());
    std::uint64_t now = SDL_GetPerformanceCounter();
    if (lastPresent != 0 && now - lastPresent < frame) {
        const std::uint64_t remaining = frame - (now - lastPresent);
        const auto ms = static_cast<Uint32>(remaining * 1000 / freq);
        if (ms > 1) {
            SDL_Delay(ms - 1);
        }
        while (SDL_GetPerformanceCounter() - lastPresent < frame) {
        }
        now = SDL_GetPerformanceCounter();
    }
    lastPresent = now;
}

SDL_Surface* SdlVideo::CaptureSurface(std::string& error) {
    if (rasterDevice) {
        // A view of the frame, which stays alive with the device; freeing it leaves the pixels.
        SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint8_t*>(rasterDevice->Bytes()), rasterDevice->Width(), rasterDevice->Height(),
            32, rasterDevice->Width() * 4, SDL_PIXELFORMAT_RGBA32);
        if (!view) {
            error = std::string("cannot make a screenshot surface: ") + SDL_GetError();
        }
        return view;
    }
    int w = 0;
    int h = 0;
    SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) {
        error = std::string("cannot make a screenshot surface: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetRenderTarget(renderer, target);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) != 0) {
        error = std::string("cannot read the frame: ") + SDL_GetError();
        SDL_FreeSurface(shot);
        return nullptr;
    }
    return shot;
}

bool SdlVideo::Screenshot(const std::string& path, std::string& error) {
    SDL_Surface* shot = CaptureSurface(error);
    if (!shot) {
        return false;
    }
    const bool ok = IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) {
        error = "cannot write '" + path + "': " + IMG_GetError();
    }
    SDL_FreeSurface(shot);
    return ok;
}

std::optional<Bitmap> SdlVideo::ReadFrame() {
    if (rasterDevice) {
        return rasterDevice->ReadFrame();
    }
    std::string error;
    SDL_Surface* shot = CaptureSurface(error);
    if (!shot) {
        return std::nullopt;
    }
    Bitmap out(shot->w, shot->h);
    SDL_LockSurface(shot);
    for (int y = 0; y < shot->h; ++y) {
        std::memcpy(out.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(shot->w) * 4,
                    static_cast<const std::uint8_t*>(shot->pixels) +
                        static_cast<std::ptrdiff_t>(y) * shot->pitch,
                    static_cast<std::size_t>(shot->w) * 4);
    }
    SDL_UnlockSurface(shot);
    SDL_FreeSurface(shot);
    return out;
}

} // namespace engine
