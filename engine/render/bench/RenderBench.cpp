// One full 540×960 frame of a busy scene drawn by the SDL software renderer, offscreen: the
// widget gallery (every widget, a scrolled 1000-item list, characters, particles) with 60 notes
// in flight as vector shapes with outlines and trails over it.
//
// Link with engine_backend_sdl_video, engine_ui_gallery and benchmark::benchmark_main.

#include "engine/backend/sdl/video/SdlVideo.h"
#include "engine/object/World.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/gallery/Gallery.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

void BuildNotes(engine::World& world) {
    const float lanes[4] = {-1.125f, -0.375f, 0.375f, 1.125f};
    for (int i = 0; i < 60; ++i) {
        engine::GameObject& note = world.CreateObject("Note" + std::to_string(i));
        note.GetTransform().SetPosition({lanes[i % 4], 4.5f - 0.125f * static_cast<float>(i), 0});
        auto& shape = note.AddComponent<engine::ShapeRenderer>();
        shape.kind =
            i % 3 ? engine::ShapeRenderer::Kind::RoundedRectangle : engine::ShapeRenderer::Kind::Circle;
        shape.size = {0.6f, 0.3f};
        shape.cornerRadius = 0.12f;
        shape.color = engine::Color::Hex(0xff6b6b);
        shape.gradient = {engine::Gradient::Direction::Vertical, engine::Color::Hex(0xffb347)};
        shape.outlineWidth = 0.04f;
        shape.sortingOrder = 10;
        note.AddComponent<engine::TrailRenderer>();
    }
}

void BM_SoftwareFullFrame(benchmark::State& state) {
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
    engine::BuildGallery(world);
    BuildNotes(world);
    for (auto* list : world.FindObjectsOfType<engine::ScrollList>()) {
        list->SetScrollOffset(12345);
    }
    for (int i = 0; i < 30; ++i) { // warm up: text rasterised, trails grown, particles flowing
        for (auto* t : world.FindObjectsOfType<engine::TrailRenderer>()) {
            t->GetTransform().SetPosition(t->GetTransform().Position() - engine::Vector3{0, 0.02f, 0});
        }
        world.Step(1.0 / 60);
    }
    for (auto _ : state) {
        renderer.Render();
        video->Present(); // the software renderer draws the queued commands here
    }
    renderer.Attach(nullptr, nullptr);
}
BENCHMARK(BM_SoftwareFullFrame)->Unit(benchmark::kMillisecond);

} // namespace
