// One tween-manager update with many live tweens. Built by the benchmark target, not by the
// module: link engine_tween and benchmark::benchmark.
#include "engine/object/World.h"
#include "engine/tween/Tween.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

// Live world-position moves, each under a parent so every write goes through the parent's
// inverse, on endless yoyo loops so none ends during the measurement.
void TweenManagerUpdateMoves(benchmark::State& state) {
    World world;
    TweenManager& manager = world.Service<TweenManager>();
    Transform& parent = world.CreateObject("Parent").GetTransform();
    parent.SetLocalRotation(30);
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Transform& t = world.CreateObject("Note", &parent).GetTransform();
        Tween::Move(t, {static_cast<float>(i % 4), -3, 0}, 0.5f + 0.01f * static_cast<float>(i % 50))
            .SetLoops(-1, LoopType::Yoyo);
    }
    manager.Advance(1.0f / 60, 1.0f / 60);
    for (auto _ : state) {
        manager.Advance(1.0f / 60, 1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["tweens"] = static_cast<double>(manager.ActiveCount());
}
BENCHMARK(TweenManagerUpdateMoves)->Arg(100)->Arg(1000)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
