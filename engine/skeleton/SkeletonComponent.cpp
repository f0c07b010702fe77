/*
 * Drives a skeleton through each frame and rebuilds its triangles only when needed. Update
 * advances animation time, then LateUpdate applies the animations, recomputes world transforms and
 * compares a flat capture of the result with the previous one. A difference, or meshDirty, sets
 * meshStale, and the next GetMesh call does the actual build. Several poses between two GetMesh
 * calls therefore cost one build.
 */
#include "engine/skeleton/SkeletonComponent.h"

#include "engine/base/Log.h"
#include "engine/object/World.h"
#include "engine/skeleton/SkeletonDrawing.h"
#include "engine/skeleton/SkeletonMeshBuilder.h"

#include <algorithm>

namespace engine {

// The initialized flag is not copied, so it starts false and the copy's own Awake performs a full
// Initialize.
SkeletonComponent::SkeletonComponent(const SkeletonComponent& other)
    : Component(other), skeletonData(other.skeletonData), initialSkinName(other.initialSkinName),
      startingAnimation(other.startingAnimation), startingLoop(other.startingLoop),
      timeScale(other.timeScale), feather(other.feather) {}

SkeletonComponent::~SkeletonComponent() = default;

void SkeletonComponent::Initialize(bool overwrite) {
    if (initialized && !overwrite) {
        return;
    }
    initialized = true;
    skeleton = std::make_unique<Skeleton>(skeletonData);
    state = std::make_unique<AnimationState>(skeletonData);
    if (skeletonData && !initialSkinName.empty() && !skeleton->SetSkin(initialSkinName)) {
        Log::Warning(skeletonData->sourceName + ": no skin \"" + initialSkinName + "\", showing \"default\"");
    }
    if (skeletonData && !startingAnimation.empty()) {
        state->SetAnimation(0, startingAnimation, startingLoop);
    }
    // The pose captures at their size now: a view first shown mid-match (a pooled effect) then
    // compares its poses without allocating.
    const std::size_t poseSize =
        skeleton->BoneWorlds().size() * 6 + skeleton->GetPose().slotColors.size() * 5 + 5;
    poseScratch.reserve(poseSize);
    lastPose.reserve(poseSize);
    // On a repeated Initialize, lastPose still holds the old skeleton's capture, which could equal
    // the new one. The flag forces a rebuild regardless.
    meshDirty = true;
    RefreshMesh();
}

bool SkeletonComponent::SetSkin(std::string_view name) {
    if (!skeleton->SetSkin(name)) {
        Log::Warning((skeletonData ? skeletonData->sourceName : std::string("skeleton without data")) +
                     ": no skin \"" + std::string(name) + "\"");
        return false;
    }
    // The capture holds attachment name indices, not the attachments the skin resolves them to, so
    // comparing poses alone would miss this change.
    meshDirty = true;
    return true;
}

void SkeletonComponent::ClearState() {
    state->ClearTracks();
    skeleton->SetToSetupPose();
    meshDirty = true;
}

void SkeletonComponent::Awake() {
    RegisterSkeletonDrawing();
    Initialize(false);
}

void SkeletonComponent::Update() {
    // A negative timeScale is clamped to 0, so -2 freezes the animation instead of playing it
    // backwards.
    state->Update(GetWorld().GetTime().DeltaTime() * std::max(0.0f, timeScale));
}

void SkeletonComponent::LateUpdate() {
    ApplyPose();
}

// Flattens what the change check compares: 6 floats per bone, 5 per slot and 5 for the whole
// skeleton. For 2 bones and 3 slots that is 12 + 15 + 5 = 32.
void SkeletonComponent::CapturePose(std::vector<float>& out) const {
    out.clear();
    // Sized at once: grown step by step, each view's first frames allocated a dozen times.
    out.reserve(skeleton->BoneWorlds().size() * 6 + skeleton->GetPose().slotColors.size() * 5 + 5);
    for (const BoneWorld& w : skeleton->BoneWorlds()) {
        out.insert(out.end(), {w.a, w.b, w.c, w.d, w.worldX, w.worldY});
    }
    const Pose& pose = skeleton->GetPose();
    for (std::size_t i = 0; i < pose.slotColors.size(); ++i) {
        const Color c = pose.slotColors[i];
        out.insert(out.end(), {c.r, c.g, c.b, c.a, float(pose.slotAttachments[i])});
    }
    const Color c = skeleton->color;
    // Tint and feather are included so that changing either one marks the mesh stale, even while
    // the bones stand still.
    out.insert(out.end(), {c.r, c.g, c.b, c.a, feather});
}

void SkeletonComponent::ApplyPose() {
    state->Apply(*skeleton);
    skeleton->UpdateWorldTransform();
    CapturePose(poseScratch);
    // This form of std::equal also compares lengths, so the empty lastPose of a new component
    // counts as different.
    const bool same = std::equal(poseScratch.begin(), poseScratch.end(), lastPose.begin(), lastPose.end());
    if (same && !meshDirty) {
        return;
    }
    // Swapping keeps both buffers' capacity; the old capture is overwritten next time.
    lastPose.swap(poseScratch);
    meshDirty = false;
    meshStale = true;
}

void SkeletonComponent::RefreshMesh() {
    ApplyPose();
    GetMesh();
}

const Mesh& SkeletonComponent::GetMesh() const {
    if (meshStale) {
        // The flag and mesh are mutable, which lets this const getter build on demand.
        meshStale = false;
        BuildSkeletonMesh(*skeleton, feather, mesh);
    }
    return mesh;
}

} // namespace engine
