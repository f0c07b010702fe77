// One engine frame with many live objects: each object's Update, a chain of transforms, 200
// routines waiting on game time and an endless scale tween on a quarter of the objects. Growing the
// object count shows the cost stays linear.
#include "engine/app/BusyWorld.h"

#include <benchmark/benchmark.h>

namespace {

void EngineFrame(benchmark::State& state) {
    engine::BusyWorld busy(static_cast<int>(state.range(0)), 200, static_cast<int>(state.range(0)) / 4);
    for (auto _ : state) {
        busy.Step();
    }
    benchmark::DoNotOptimize(busy.Work());
    state.counters["objects"] = static_cast<double>(state.range(0));
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(EngineFrame)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);
