// One full 540×960 frame of a busy scene drawn by the SDL software renderer, offscreen: the
// widget gallery (every widget, a scrolled 1000-item list, characters, particles) with 60 notes
// in flight as vector shapes with outlines and trails over it.
//
// Link with engine_backend_sdl_video, engine_ui_gallery and benchmark::benchmark_main.

#include "engine/backend/sdl/video/SdlVideo.h"
#include "engine/object/World.h"
#include "engine/render/SceneRenderer.h"
#include "engine/skeleton/SkeletonDrawing.h"
#include "engine/ui/gallery/Gallery.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The engine knows no game, so its notes fall in columns of its own across the middle of the
// view; `lanefire --bench` draws the same frame over the game's lanes.
constexpr float NoteColumns[] = {-1.5f, -0.5f, 0.5f, 1.5f};

// state.range(0): 1 draws skeletons from attachment sprites (the default), 0 as triangles.
void BM_SoftwareFullFrame(benchmark::State& state) {
    engine::SetSkeletonDrawMode(state.range(0) ? engine::SkeletonDrawMode::Sprites
                                               : engine::SkeletonDrawMode::Triangles);
    engine::SdlVideoOptions options;
    options.headless = true;
    std::string error;
    auto video = engine::SdlVideo::Create(options, error);
    if (!video) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::World world;
    auto& renderer = world.Service<engine::SceneRenderer>();
    renderer.Attach(&video->Device(), &video->Fonts());
    engine::BuildBusyFrame(world, NoteColumns);
    for (auto _ : state) {
        renderer.Render();
        video->Present(); // the software renderer draws the queued commands here
    }
    renderer.Attach(nullptr, nullptr);
    engine::SetSkeletonDrawMode(engine::SkeletonDrawMode::Sprites);
}
BENCHMARK(BM_SoftwareFullFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
