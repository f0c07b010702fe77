// Update + apply + mesh of a 30-bone character, the per-frame cost of one skeleton view.
// Not wired into the build yet: link with engine_skeleton and benchmark::benchmark_main.

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonMeshBuilder.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace engine;

namespace {

// A chain of 30 bones, each with an outlined rounded rect, and two animations that rotate and
// scale every bone with eased keys, so a mix between them touches everything.
std::string ThirtyBoneSkeleton() {
    std::string bones, slots, skin, sway, bounce;
    for (int i = 0; i < 30; ++i) {
        const std::string name = "b" + std::to_string(i);
        const std::string sep = i ? "," : "";
        bones += sep + "{\"name\":\"" + name + "\"" +
                 (i ? ",\"parent\":\"b" + std::to_string(i - 1) + "\"" : "") + ",\"x\":8,\"rotation\":3}";
        slots += sep + "{\"name\":\"" + name + "\",\"bone\":\"" + name + "\",\"attachment\":\"shape\"}";
        skin += sep + "\"" + name +
                "\":{\"shape\":{\"type\":\"rect\",\"width\":10,\"height\":6,\"radius\":2,"
                "\"gradient\":{\"top\":\"#ffcc66\",\"bottom\":\"#cc6633\"},\"outline\":\"#221100\","
                "\"outlineWidth\":1}}";
        sway += sep + "\"" + name +
                "\":{\"rotate\":[{\"time\":0,\"angle\":-5,\"curve\":\"easeInOut\"},{\"time\":0.5,\"angle\":5,"
                "\"curve\":\"easeInOut\"},{\"time\":1,\"angle\":-5}]}";
        bounce += sep + "\"" + name +
                  "\":{\"scale\":[{\"time\":0},{\"time\":0.25,\"x\":1.1,\"y\":0.9},{\"time\":0.5}]}";
    }
    return "{\"bones\":[" + bones + "],\"slots\":[" + slots + "],\"skins\":{\"default\":{" + skin +
           "}},\"animations\":{\"sway\":{\"bones\":{" + sway + "}},\"bounce\":{\"bones\":{" + bounce + "}}}}";
}

void BM_SkeletonFrame(benchmark::State& st) {
    const SkeletonLoadResult loaded = LoadSkeletonData(ThirtyBoneSkeleton(), "bench.json");
    if (!loaded) {
        st.SkipWithError(loaded.error.c_str());
        return;
    }
    Skeleton skeleton(loaded.data);
    AnimationState state(loaded.data);
    state.defaultMix = 0.5f;
    state.SetAnimation(0, "sway", true);
    Mesh mesh;
    int frame = 0;
    for (auto _ : st) {
        if (++frame % 40 == 0) { // keep a mix running part of the time
            state.SetAnimation(0, frame % 80 ? "bounce" : "sway", true);
        }
        state.Update(1.0f / 60);
        state.Apply(skeleton);
        skeleton.UpdateWorldTransform();
        BuildSkeletonMesh(skeleton, 1.0f, mesh);
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    st.counters["vertices"] = double(mesh.vertices.size());
    st.counters["triangles"] = double(mesh.indices.size() / 3);
}
BENCHMARK(BM_SkeletonFrame);

} // namespace
