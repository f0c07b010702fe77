// One Physics2D step over a field of box triggers, as busy as a HARD match and beyond.
// Not built by default: link against engine_physics2d and benchmark::benchmark_main.

#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2D.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

using namespace engine;

namespace {

// `count` boxes of note size scattered over a portrait play field; some overlap.
void Populate(World& world, int count, std::vector<Transform*>& transforms) {
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> x(-2.7f, 2.7f), y(-4.8f, 4.8f);
    for (int i = 0; i < count; ++i) {
        GameObject& go = world.CreateObject("Box" + std::to_string(i));
        go.GetTransform().SetPosition({x(rng), y(rng), 0});
        go.AddComponent<BoxCollider2D>().size = {0.5f, 0.5f};
        transforms.push_back(&go.GetTransform());
    }
}

// Still boxes: the steady cost of finding and keeping contacts.
void BM_Physics2DStepStill(benchmark::State& state) {
    World world;
    std::vector<Transform*> transforms;
    Populate(world, static_cast<int>(state.range(0)), transforms);
    Physics2D& physics = world.Service<Physics2D>();
    physics.Step();
    for (auto _ : state) {
        physics.Step();
    }
    state.counters["contacts"] = static_cast<double>(physics.ContactCount());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Physics2DStepStill)->Arg(200)->Arg(400)->Arg(800);

// Falling boxes that wrap round: contacts begin and end every step, as notes do.
void BM_Physics2DStepFalling(benchmark::State& state) {
    World world;
    std::vector<Transform*> transforms;
    Populate(world, static_cast<int>(state.range(0)), transforms);
    Physics2D& physics = world.Service<Physics2D>();
    for (auto _ : state) {
        for (Transform* t : transforms) {
            Vector3 p = t->LocalPosition();
            p.y = p.y < -4.8f ? 4.8f : p.y - 0.15f;
            t->SetLocalPosition(p);
        }
        physics.Step();
    }
    state.counters["contacts"] = static_cast<double>(physics.ContactCount());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Physics2DStepFalling)->Arg(200)->Arg(400)->Arg(800);

} // namespace

BENCHMARK_MAIN();
