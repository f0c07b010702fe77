#pragma once

#include "engine/render/RenderDevice.h"
#include "engine/render/raster/SoftwareRasterDevice.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

/// The engine's rasterizer on several threads: a frame's draws are recorded as they come and
/// rasterised when the frame is finished, each thread drawing every one of them clipped to a band
/// of rows of its own. Coverage is decided by exact edge functions and a pixel's shade depends on
/// its triangle and its place alone, so the pixels are those one SoftwareRasterDevice draws, for
/// any bands. The bands' heights follow where the last frames spent their time, so each thread has
/// about as much to do.
class BandedRasterDevice final : public RenderDevice {
public:
    /// A `width`×`height` frame drawn in `bands` bands (at least 1: one draws on the caller's thread).
    BandedRasterDevice(int width, int height, int bands);
    ~BandedRasterDevice() override;
    BandedRasterDevice(const BandedRasterDevice&) = delete;
    BandedRasterDevice& operator=(const BandedRasterDevice&) = delete;

    /// The frame and the textures; its pixels are the frame's once Finish has run.
    SoftwareRasterDevice& Frame() { return frame; }
    /// Rasterises the draws recorded since the last call. Called before the frame's pixels are read.
    void Finish();
    int Bands() const { return static_cast<int>(bandRows.size()) - 1; }

    TextureId CreateTexture(int width, int height, const std::uint8_t* rgba) override;
    void DestroyTexture(TextureId texture) override;
    void Clear(Color color) override;
    void SetClipRect(std::optional<Rect> rect) override;
    void DrawTriangles(TextureId texture, std::span<const RenderVertex> vertices,
                       std::span<const std::uint32_t> indices) override;
    float PixelScale() const override { return frame.PixelScale(); }

private:
    /// One recorded call: a clear (no texture, no triangles) or triangles.
    struct Op {
        bool clear = false;
        raster::Pixel color = 0;
        const raster::RasterImage* texture = nullptr;
        raster::PixelBox clip;
        std::uint32_t firstIndex = 0; // into `indices`, which index `vertices` directly
        std::uint32_t indexCount = 0;
        float minY = 0; // the rows the triangles' corners span
        float maxY = 0;
    };

    /// Wakes the workers as a frame's first draw is recorded, so they are up when it is finished.
    void Prime();
    void DrawBand(int band);
    void Work(int band);
    /// Moves the bands' edges so that each holds about as much of the last frame's time.
    void Balance(const std::vector<double>& millis);

    SoftwareRasterDevice frame;
    raster::PixelBox clip;
    std::vector<Op> ops;
    std::vector<raster::RasterVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<int> bandRows; // band b draws rows [bandRows[b], bandRows[b + 1])
    int bandsHeight = 0;       // the frame height bandRows was made for
    std::vector<double> bandMillis;
    std::vector<int> nextRows; // Balance's, kept

    std::vector<std::thread> workers; // band b + 1 each
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    std::uint64_t primed = 0;                  // frames begun (Prime)
    std::atomic<std::uint64_t> generation = 0; // frames handed to the workers
    std::atomic<int> running = 0;              // workers still drawing the last one
    bool stopping = false;
};

} // namespace engine
