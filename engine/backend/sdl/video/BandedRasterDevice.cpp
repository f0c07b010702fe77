/*
 * Records clears and triangles as a list of ops, then draws them all at once in horizontal bands,
 * one thread per band, with the calling thread taking band 0. The first op recorded wakes the
 * workers early; Finish publishes the list, draws, waits for every band, shifts the band edges by
 * the measured times and empties the list. Workers read the ops, vertices, indices and edges
 * without a lock, which holds only because the caller changes them while no band is being drawn.
 */
#include "engine/backend/sdl/video/BandedRasterDevice.h"

#include "engine/base/Assert.h"
#include "engine/render/raster/TriangleRasterizer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine {
namespace {

/// No band is made thinner than this: a thin band's thread would mostly set up triangles.
constexpr int MinBandRows = 16;

/// How long a thread waits awake for the other side before it sleeps.
constexpr std::chrono::microseconds SpinFor{4000};

// Tells an x86 core that this is a spin loop; on other processors it does nothing and the loop
// simply spins.
void Relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

double MillisSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

// With 4 bands there are 5 edges and 3 workers. The edge and time lists get their size before the
// threads start, since the workers index into them.
BandedRasterDevice::BandedRasterDevice(int width, int height, int bands)
    : frame(width, height), clip{0, 0, frame.Width(), frame.Height()} {
    bands = std::max(bands, 1);
    bandRows.assign(static_cast<std::size_t>(bands) + 1, 0);
    bandMillis.assign(static_cast<std::size_t>(bands), 0.0);
    for (int b = 1; b < bands; ++b) {
        workers.emplace_back([this, b] { Work(b); });
    }
}

// The flag is set under the mutex so that a worker about to sleep cannot miss it. A spinning
// worker sees it only once its spin runs out and it is back at the wait. Ops not yet finished are
// dropped.
BandedRasterDevice::~BandedRasterDevice() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    for (std::thread& worker : workers) {
        worker.join();
    }
}

TextureId BandedRasterDevice::CreateTexture(int width, int height, const std::uint8_t* rgba) {
    return frame.CreateTexture(width, height, rgba);
}

// Ops hold plain pointers to the texture's image. Which ops use it is not checked: any pending op
// makes destroying a known texture draw the whole list.
void BandedRasterDevice::DestroyTexture(TextureId texture) {
    // Draws recorded with it read its pixels: they are drawn first.
    if (!ops.empty() && frame.FindTexture(texture)) {
        Finish();
    }
    frame.DestroyTexture(texture);
}

// Kept in order with the draws, so it covers only what was recorded before it. It ignores the clip
// rectangle and fills the whole target.
void BandedRasterDevice::Clear(Color color) {
    if (ops.empty()) {
        Prime();
    }
    Op op;
    op.clear = true;
    op.color = raster::PackColor(color);
    ops.push_back(op);
}

// Each draw copies the clip when it is recorded, so a later change does not touch earlier draws.
// At scale 1, a rectangle from 10.2 to 20.1 becomes pixels 10 to 21.
void BandedRasterDevice::SetClipRect(std::optional<Rect> rect) {
    const int w = frame.Width();
    const int h = frame.Height();
    if (!rect) {
        clip = {0, 0, w, h};
        return;
    }
    // Whole pixels touched by the rectangle, as SoftwareRasterDevice rounds it.
    const float scale = frame.PixelScale();
    const int x0 = static_cast<int>(std::floor(rect->x * scale));
    const int y0 = static_cast<int>(std::floor(rect->y * scale));
    const int x1 = static_cast<int>(std::ceil(rect->XMax() * scale));
    const int y1 = static_cast<int>(std::ceil(rect->YMax() * scale));
    clip = {std::clamp(x0, 0, w), std::clamp(y0, 0, h), std::clamp(x1, 0, w), std::clamp(y1, 0, h)};
}

// Appends to vertex and index lists shared by all ops. A null texture draws untextured, while an
// id that is not found skips the draw. The early returns come before Prime, so a skipped draw
// wakes nobody.
void BandedRasterDevice::DrawTriangles(TextureId texture, std::span<const RenderVertex> vertices_,
                                       std::span<const std::uint32_t> indices_) {
    if (vertices_.empty() || indices_.size() < 3 || clip.Empty()) {
        return;
    }
    const raster::RasterImage* image = nullptr;
    if (texture) {
        image = frame.FindTexture(texture);
        if (!image) {
            return;
        }
    }
    // Corners in target pixels and texels, as SoftwareRasterDevice makes them.
    const float scale = frame.PixelScale();
    const float texW = image ? static_cast<float>(image->width) : 0;
    const float texH = image ? static_cast<float>(image->height) : 0;
    if (ops.empty()) {
        Prime();
    }
    // Taken before this draw's corners are added, to shift its indices into the shared list: with
    // 4 vertices already there, index 2 becomes 6.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    Op op;
    op.texture = image;
    op.clip = clip;
    op.firstIndex = static_cast<std::uint32_t>(indices.size());
    op.minY = vertices_[0].position.y * scale;
    op.maxY = op.minY;
    for (const RenderVertex& v : vertices_) {
        const float y = v.position.y * scale;
        vertices.push_back(
            {v.position.x * scale, y, raster::PackColor(v.color), v.uv.x * texW, v.uv.y * texH});
        op.minY = std::min(op.minY, y);
        op.maxY = std::max(op.maxY, y);
    }
    // A trailing partial triangle is dropped: 8 indices give 6.
    const std::size_t whole = indices_.size() - indices_.size() % 3;
    for (std::size_t i = 0; i < whole; ++i) {
        ENGINE_ASSERT(indices_[i] < vertices_.size(),
                      "DrawTriangles: an index is past the vertices; check the mesh builder's indices");
        indices.push_back(base + indices_[i]);
    }
    op.indexCount = static_cast<std::uint32_t>(whole);
    ops.push_back(op);
}

// Runs on several threads at once. Each walks the same ops in recorded order but writes only rows
// y0 up to, not including, y1, so overlapping draws stack the same way in every band.
void BandedRasterDevice::DrawBand(int band) {
    raster::RasterImage& target = frame.Target();
    const int y0 = bandRows[static_cast<std::size_t>(band)];
    const int y1 = bandRows[static_cast<std::size_t>(band) + 1];
    if (y0 >= y1) {
        return;
    }
    for (const Op& op : ops) {
        if (op.clear) {
            std::fill(target.Row(y0), target.Row(y0) + static_cast<std::ptrdiff_t>(y1 - y0) * target.width,
                      op.color);
            continue;
        }
        // A pixel row is covered only by triangles reaching its centre. (A NaN corner, which the
        // rasterizer refuses, leaves the range open or out of it.)
        if (op.maxY < static_cast<float>(y0) || op.minY > static_cast<float>(y1)) {
            continue;
        }
        // A triangle crossing an edge is drawn by both bands, each cut to its own rows: a clip of
        // rows 10 to 100 in a band of 50 to 75 leaves 50 to 75.
        const raster::PixelBox box{op.clip.x0, std::max(op.clip.y0, y0), op.clip.x1,
                                   std::min(op.clip.y1, y1)};
        if (box.Empty()) {
            continue;
        }
        const std::uint32_t* index = indices.data() + op.firstIndex;
        for (std::uint32_t t = 0; t < op.indexCount; t += 3) {
            raster::DrawTriangle(target, box, vertices[index[t]], vertices[index[t + 1]],
                                 vertices[index[t + 2]], op.texture);
        }
    }
}

// A counter rather than a flag, so each worker can compare it with the last value it saw and
// nobody has to reset it.
void BandedRasterDevice::Prime() {
    {
        std::lock_guard lock(mutex);
        ++primed;
    }
    wake.notify_all();
}

// A worker's loop: sleep until primed or given a frame, spin for the frame, draw its band, report.
// Finish waits for all workers, so the generation never gets more than one ahead of `seen`.
void BandedRasterDevice::Work(int band) {
    std::uint64_t seen = 0;
    std::uint64_t seenPrimed = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [&] { return stopping || primed != seenPrimed || generation.load() != seen; });
            if (stopping) {
                return;
            }
            seenPrimed = primed;
        }
        // Up while the frame is recorded: a core woken from idle can take a millisecond to come
        // back (a virtual machine's above all), so the thread waits for its band awake.
        const auto giveUp = std::chrono::steady_clock::now() + SpinFor;
        while (generation.load(std::memory_order_acquire) == seen &&
               std::chrono::steady_clock::now() < giveUp) {
            Relax();
        }
        if (generation.load(std::memory_order_acquire) == seen) {
            // `seenPrimed` is already up to date, so the wait now ends only on a new generation,
            // another priming or the stop.
            continue; // a long frame: asleep until its draws are ready
        }
        seen = generation.load(std::memory_order_acquire);
        const auto start = std::chrono::steady_clock::now();
        DrawBand(band);
        bandMillis[static_cast<std::size_t>(band)] = MillisSince(start);
        {
            // The band's time is written before this release, so Finish can read it once the count
            // is 0. Counting down under the mutex keeps the last notify from falling between
            // Finish's check and its sleep.
            std::lock_guard lock(mutex);
            running.fetch_sub(1, std::memory_order_release);
        }
        done.notify_one();
    }
}

void BandedRasterDevice::Finish() {
    if (ops.empty()) {
        return;
    }
    const int height = frame.Height();
    const int bands = Bands();
    // A new height drops the balanced edges for an even split: 1080 rows in 4 bands give 0, 270,
    // 540, 810, 1080.
    if (bandsHeight != height) {
        for (int b = 0; b <= bands; ++b) {
            bandRows[static_cast<std::size_t>(b)] = height * b / bands;
        }
        bandsHeight = height;
    }
    if (!workers.empty()) {
        {
            std::lock_guard lock(mutex);
            running.store(static_cast<int>(workers.size()), std::memory_order_relaxed);
            // Spinning workers read this without the mutex, so the release is what makes the ops
            // and edges visible to them; the mutex is for those going to sleep.
            generation.fetch_add(1, std::memory_order_release);
        }
        wake.notify_all();
    }
    const auto start = std::chrono::steady_clock::now();
    DrawBand(0);
    bandMillis[0] = MillisSince(start);
    if (!workers.empty()) {
        // The other bands are about as long (Balance): waited for awake, then asleep.
        const auto giveUp = std::chrono::steady_clock::now() + SpinFor;
        while (running.load(std::memory_order_acquire) > 0 && std::chrono::steady_clock::now() < giveUp) {
            Relax();
        }
        std::unique_lock lock(mutex);
        done.wait(lock, [&] { return running.load(std::memory_order_acquire) == 0; });
        Balance(bandMillis);
    }
    // Empty ops also mark the start of the next frame: the next clear or draw primes the workers
    // again.
    ops.clear();
    vertices.clear();
    indices.clear();
}

// Moves the edges towards equal time per band, while the workers are idle. With edges 0, 50, 100
// and times of 3 and 1 ms, half the total is 2 ms, two thirds into band 0, so the cut is row 33
// and the edge moves from 50 to 41.
void BandedRasterDevice::Balance(const std::vector<double>& millis) {
    const int bands = Bands();
    const int height = bandsHeight;
    if (height < bands * MinBandRows) {
        return;
    }
    double total = 0;
    for (double m : millis) {
        total += m;
    }
    if (total <= 0) {
        return;
    }
    // Each band's time spread evenly over its rows; the new edges cut that into equal shares, and
    // the bands move halfway there, so one odd frame does not swing them.
    std::vector<int>& next = nextRows;
    next.assign(bandRows.size(), 0);
    next.back() = height;
    int band = 0;
    double before = 0; // time of the bands above `band`
    for (int edge = 1; edge < bands; ++edge) {
        const double want = total * edge / bands;
        // The wanted times only grow from edge to edge, so the search goes on from the last band
        // found.
        while (band < bands - 1 && before + millis[static_cast<std::size_t>(band)] < want) {
            before += millis[static_cast<std::size_t>(band)];
            ++band;
        }
        const int top = bandRows[static_cast<std::size_t>(band)];
        const int rows = bandRows[static_cast<std::size_t>(band) + 1] - top;
        const double share = millis[static_cast<std::size_t>(band)] > 0
                                 ? (want - before) / millis[static_cast<std::size_t>(band)]
                                 : 0.5;
        const int cut = top + static_cast<int>(std::lround(std::clamp(share, 0.0, 1.0) * rows));
        next[static_cast<std::size_t>(edge)] = (bandRows[static_cast<std::size_t>(edge)] + cut) / 2;
    }
    // Goes top down, as each lower limit needs the edge above already clamped. The height check at
    // the start keeps low from passing high, which std::clamp requires.
    for (int edge = 1; edge < bands; ++edge) {
        const int low = next[static_cast<std::size_t>(edge) - 1] + MinBandRows;
        const int high = height - (bands - edge) * MinBandRows;
        next[static_cast<std::size_t>(edge)] = std::clamp(next[static_cast<std::size_t>(edge)], low, high);
    }
    // The old edges' storage becomes the scratch list for the next call.
    bandRows.swap(next);
}

} // namespace engine
