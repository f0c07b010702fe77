#pragma once

#include "engine/object/Component.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonMesh.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// The runtime behind SkeletonAnimation (world) and SkeletonGraphic (UI): a skeleton, its
/// animation state and the mesh the renderer draws. Update advances the animations by game
/// time × timeScale; LateUpdate poses the skeleton, so animation set during Update shows on the
/// same frame. The mesh is drawing work, not game logic: it is rebuilt when it is next asked for
/// (by the draw walk) and only when the pose changed since it was built.
class SkeletonComponent : public Component {
public:
    SkeletonComponent() = default;
    /// Copies the settings; the copy builds its own skeleton when it wakes.
    SkeletonComponent(const SkeletonComponent& other);
    ~SkeletonComponent() override;

    /// The data to build from; takes effect at the next Initialize(true).
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data) { skeletonData = std::move(data); }

    /// Builds the skeleton and a fresh animation state from skeletonData, applies the initial
    /// skin and the starting animation. Without `overwrite` it does nothing once initialised.
    void Initialize(bool overwrite);
    bool IsInitialized() const { return initialized; }

    AnimationState& GetAnimationState() { return *state; }
    Skeleton& GetSkeleton() { return *skeleton; }
    const Skeleton& GetSkeleton() const { return *skeleton; }
    /// Switches skin; false (and a warning) when the data has no such skin.
    bool SetSkin(std::string_view name);
    /// Drops every track and returns to the setup pose.
    void ClearState();

    /// The posed triangles in skeleton units (y up), current as of the last LateUpdate (built
    /// here if the pose changed since the last call).
    const Mesh& GetMesh() const;
    /// Poses the skeleton and rebuilds the mesh now if the pose changed.
    void RefreshMesh();

    std::shared_ptr<const SkeletonData> skeletonData;
    /// Skin applied by Initialize (default "default").
    std::string initialSkinName = "default";
    /// Animation Initialize sets on track 0; empty for none.
    std::string startingAnimation;
    bool startingLoop = true;
    /// Multiplies game time for this view (default 1; 0 freezes it).
    float timeScale = 1;
    /// Width of the transparent edge fringe in skeleton units (default 1); about one screen pixel.
    float feather = 1;

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    void CapturePose(std::vector<float>& out) const;
    /// Applies the animations and marks the mesh stale if the pose changed.
    void ApplyPose();

    std::unique_ptr<Skeleton> skeleton = std::make_unique<Skeleton>();
    std::unique_ptr<AnimationState> state = std::make_unique<AnimationState>(nullptr);
    mutable Mesh mesh;
    std::vector<float> lastPose; // what the mesh was built from
    std::vector<float> poseScratch;
    bool initialized = false;
    bool meshDirty = true;          // the skin or state changed: rebuild whatever the pose
    mutable bool meshStale = false; // posed since the mesh was built
};

} // namespace engine
