#pragma once

#include "engine/base/Math.h"
#include "engine/skeleton/Curve.h"

#include <string>
#include <vector>

namespace engine {

struct SkeletonData;

/// The local values of one bone: position in its parent's units, rotation in degrees
/// (counter-clockwise), scale factors.
struct BoneLocal {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

/// Every animatable value of a skeleton: bone locals, slot colours and attachment names
/// (an index into SkeletonData::attachmentNames, -1 for none).
struct Pose {
    std::vector<BoneLocal> bones;
    std::vector<Color> slotColors;
    std::vector<int> slotAttachments;

    /// The setup pose of `data`.
    void SetToSetup(const SkeletonData& data);
};

/// One key: its time in seconds, up to four values and the curve towards the next key.
struct Keyframe {
    float time = 0;
    float value[4] = {0, 0, 0, 0};
    Curve curve;
};

enum class BoneProperty : unsigned char { Rotate, Translate, Scale };

/// Rotate keys hold degrees added to the setup rotation, translate keys an offset added to the
/// setup position, scale keys factors multiplying the setup scale.
struct BoneTimeline {
    int bone = 0;
    BoneProperty property = BoneProperty::Rotate;
    std::vector<Keyframe> keys;
};

/// Keys hold a colour (r, g, b, a) that replaces the slot's setup colour.
struct SlotColorTimeline {
    int slot = 0;
    std::vector<Keyframe> keys;
};

struct AttachmentKey {
    float time = 0;
    int attachment = -1; ///< attachment name index, -1 for none
};

/// Switches the slot's attachment at each key (always stepped).
struct SlotAttachmentTimeline {
    int slot = 0;
    std::vector<AttachmentKey> keys;
};

/// A named animation: timelines and a duration in seconds.
struct Animation {
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> boneTimelines;
    std::vector<SlotColorTimeline> colorTimelines;
    std::vector<SlotAttachmentTimeline> attachmentTimelines;

    /// Writes the values this animation keys at `time` (seconds, not wrapped) into `pose`;
    /// values it does not key are left as they are.
    void Apply(const SkeletonData& data, float time, Pose& pose) const;
};

} // namespace engine
