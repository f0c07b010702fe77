#pragma once

#include "engine/skeleton/SkeletonData.h"

#include <memory>
#include <string_view>

namespace engine {

/// A bone's world transform: p' = [a b; c d] p + (worldX, worldY), in skeleton units.
struct BoneWorld {
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;

    Vector2 Apply(Vector2 p) const { return {a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY}; }
};

/// One posed instance of skeleton data: local values of the bones, slot colours and
/// attachments (the pose), the skin, and the bones' world transforms computed from the pose.
class Skeleton {
public:
    /// An empty skeleton (no bones); `data` may be null.
    explicit Skeleton(std::shared_ptr<const SkeletonData> data = nullptr);

    const SkeletonData* Data() const { return data.get(); }
    const std::shared_ptr<const SkeletonData>& SharedData() const { return data; }

    /// The pose the animation state writes; call UpdateWorldTransform after changing it.
    Pose& GetPose() { return pose; }
    const Pose& GetPose() const { return pose; }

    /// Bones and slots back to the file's setup values.
    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();

    /// Switches to the named skin; false (and no change) when the data has no such skin.
    /// Attachments not in the skin come from the "default" skin.
    bool SetSkin(std::string_view name);
    const Skin* GetSkin() const { return skin; }

    /// Recomputes every bone's world transform from the pose (parents first).
    void UpdateWorldTransform();
    const std::vector<BoneWorld>& BoneWorlds() const { return world; }

    /// The attachment slot `slot` shows now, or null.
    const Attachment* SlotAttachment(int slot) const;
    /// Shows the named attachment on the named slot (empty name: none); false when unknown.
    bool SetAttachment(std::string_view slotName, std::string_view attachmentName);

    /// Placement of the whole skeleton before its bones: flip with a negative scale.
    float x = 0, y = 0, scaleX = 1, scaleY = 1;
    /// Multiplies every slot colour.
    Color color = Color::White();

private:
    std::shared_ptr<const SkeletonData> data;
    const Skin* skin = nullptr;
    Pose pose;
    std::vector<BoneWorld> world;
};

} // namespace engine
