// Fuzz target: a skeleton document (assets/skeletons). A document the loader accepts is also
// posed by each of its animations and turned into a mesh, which is where loaded indices are used.
#include "fuzz/QuietLog.h"

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonMeshBuilder.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::SkeletonLoadResult loaded = engine::LoadSkeletonData(text, "fuzz.json");
    if (!loaded) {
        return 0;
    }
    engine::Skeleton skeleton(loaded.data);
    engine::Mesh mesh;
    for (const engine::Skin& skin : loaded.data->skins) {
        skeleton.SetSkin(skin.name);
    }
    engine::AnimationState state(loaded.data);
    for (const engine::Animation& animation : loaded.data->animations) {
        state.SetAnimation(0, animation.name, true);
        // Before the first key, between keys and past the end (looping).
        for (float step : {0.0f, 0.05f, 0.4f, 2.5f}) {
            state.Update(step);
            state.Apply(skeleton);
            skeleton.UpdateWorldTransform();
            mesh.Clear();
            engine::BuildSkeletonMesh(skeleton, 0.5f, mesh);
        }
    }
    return 0;
}
