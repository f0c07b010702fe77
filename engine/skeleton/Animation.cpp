/*
 * Turns keyframed timelines into pose values for a given time. Sample finds the keys around that
 * time and interpolates between them; Animation::Apply uses it for bones and slot colours, and
 * steps attachments from key to key. Apply indexes straight into the pose, so the pose must have
 * been sized for the same skeleton data, as SetToSetup does, before it is called.
 */
#include "engine/skeleton/Animation.h"

#include "engine/skeleton/SkeletonData.h"

#include <algorithm>

namespace engine {

namespace {

// Interpolates the first `count` values of the keys around `time`; keys are sorted by time.
void Sample(const std::vector<Keyframe>& keys, float time, int count, float* out) {
    // Finds the first key strictly after `time`, so a time exactly on a key starts from that key,
    // and of several keys at one time the last wins.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    // Before the first key its value holds; a timeline needs at least one key for this.
    if (next == keys.begin()) {
        std::copy_n(keys.front().value, count, out);
        return;
    }
    const Keyframe& a = *(next - 1);
    if (next == keys.end()) {
        std::copy_n(a.value, count, out);
        return;
    }
    const Keyframe& b = *next;
    const float span = b.time - a.time;
    // Keys at 1 s and 3 s sampled at 1.5 s give 0.25, which the earlier key's curve then reshapes.
    const float f = a.curve.Apply(span > 0 ? (time - a.time) / span : 1.0f);
    for (int i = 0; i < count; ++i) {
        out[i] = Lerp(a.value[i], b.value[i], f);
    }
}

} // namespace

void Pose::SetToSetup(const SkeletonData& data) {
    bones.resize(data.bones.size());
    for (std::size_t i = 0; i < data.bones.size(); ++i) {
        bones[i] = data.bones[i].setup;
    }
    slotColors.resize(data.slots.size());
    slotAttachments.resize(data.slots.size());
    for (std::size_t i = 0; i < data.slots.size(); ++i) {
        slotColors[i] = data.slots[i].color;
        slotAttachments[i] = data.slots[i].attachment;
    }
}

void Animation::Apply(const SkeletonData& data, float time, Pose& pose) const {
    float v[4];
    for (const BoneTimeline& tl : boneTimelines) {
        const BoneLocal& setup = data.bones[tl.bone].setup;
        BoneLocal& bone = pose.bones[tl.bone];
        switch (tl.property) {
        case BoneProperty::Rotate:
            Sample(tl.keys, time, 1, v);
            // Based on the setup value, not the pose's current one, so a later animation replaces
            // an earlier one's result instead of adding to it.
            bone.rotation = setup.rotation + v[0];
            break;
        case BoneProperty::Translate:
            Sample(tl.keys, time, 2, v);
            bone.x = setup.x + v[0];
            bone.y = setup.y + v[1];
            break;
        case BoneProperty::Scale:
            Sample(tl.keys, time, 2, v);
            bone.scaleX = setup.scaleX * v[0];
            bone.scaleY = setup.scaleY * v[1];
            break;
        }
    }
    for (const SlotColorTimeline& tl : colorTimelines) {
        Sample(tl.keys, time, 4, v);
        pose.slotColors[tl.slot] = {v[0], v[1], v[2], v[3]};
    }
    for (const SlotAttachmentTimeline& tl : attachmentTimelines) {
        auto next = std::upper_bound(tl.keys.begin(), tl.keys.end(), time,
                                     [](float t, const AttachmentKey& k) { return t < k.time; });
        // Before the first key the setup attachment shows, as the slot has not been switched yet.
        if (next != tl.keys.begin()) {
            pose.slotAttachments[tl.slot] = (next - 1)->attachment;
        }
    }
}

} // namespace engine
