/*
 * Holds one posed instance of shared skeleton data and turns its bone-local pose into world
 * transforms. The setup methods copy the data's defaults into the pose, and UpdateWorldTransform
 * must run after a pose change before the world matrices match it. The pose stores attachments as
 * name indices, which SlotAttachment resolves through the current skin on every call, so a skin
 * switch leaves the pose untouched.
 */
#include "engine/skeleton/Skeleton.h"

#include <cmath>

namespace engine {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data_) : data(std::move(data_)) {
    if (data) {
        skin = &data->DefaultSkin();
        world.resize(data->bones.size());
    }
    SetToSetupPose();
    UpdateWorldTransform();
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    if (!data) {
        return;
    }
    pose.bones.resize(data->bones.size());
    for (std::size_t i = 0; i < data->bones.size(); ++i) {
        pose.bones[i] = data->bones[i].setup;
    }
}

void Skeleton::SetSlotsToSetupPose() {
    if (!data) {
        return;
    }
    pose.slotColors.resize(data->slots.size());
    pose.slotAttachments.resize(data->slots.size());
    for (std::size_t i = 0; i < data->slots.size(); ++i) {
        pose.slotColors[i] = data->slots[i].color;
        pose.slotAttachments[i] = data->slots[i].attachment;
    }
}

bool Skeleton::SetSkin(std::string_view name) {
    const Skin* found = data ? data->FindSkin(name) : nullptr;
    if (!found) {
        return false;
    }
    // Points into data, which this object's shared pointer keeps alive.
    skin = found;
    return true;
}

void Skeleton::UpdateWorldTransform() {
    if (!data) {
        return;
    }
    // Stands in as the parent of root bones. With scaleX -1 and x 100, a root bone at local x 10
    // lands at -1 * 10 + 100 = 90.
    const BoneWorld rootWorld{scaleX, 0, 0, scaleY, x, y};
    for (std::size_t i = 0; i < data->bones.size(); ++i) {
        const BoneLocal& l = pose.bones[i];
        const float r = l.rotation * DegToRad;
        const float cs = std::cos(r), sn = std::sin(r);
        // Local matrix: rotate after scale, then translate.
        const float la = cs * l.scaleX, lb = -sn * l.scaleY, lc = sn * l.scaleX, ld = cs * l.scaleY;
        const int parent = data->bones[i].parent;
        // Parents precede children in the bone list, so world[parent] already holds this pass's
        // result.
        const BoneWorld& p = parent >= 0 ? world[std::size_t(parent)] : rootWorld;
        BoneWorld& w = world[i];
        w.a = p.a * la + p.b * lc;
        w.b = p.a * lb + p.b * ld;
        w.c = p.c * la + p.d * lc;
        w.d = p.c * lb + p.d * ld;
        w.worldX = p.a * l.x + p.b * l.y + p.worldX;
        w.worldY = p.c * l.x + p.d * l.y + p.worldY;
    }
}

const Attachment* Skeleton::SlotAttachment(int slot) const {
    const int name = pose.slotAttachments[std::size_t(slot)];
    if (name < 0) {
        return nullptr;
    }
    // The current skin wins; the default skin fills in whatever it lacks. If neither has the pair,
    // the slot shows nothing, just as with a negative name.
    int index = skin ? skin->Find(slot, name) : -1;
    if (index < 0) {
        index = data->DefaultSkin().Find(slot, name);
    }
    return index < 0 ? nullptr : &data->attachments[std::size_t(index)];
}

bool Skeleton::SetAttachment(std::string_view slotName, std::string_view attachmentName) {
    const int slot = data ? data->FindSlot(slotName) : -1;
    if (slot < 0) {
        return false;
    }
    if (attachmentName.empty()) {
        pose.slotAttachments[std::size_t(slot)] = -1;
        return true;
    }
    const int name = data->FindAttachmentName(attachmentName);
    if (name < 0) {
        return false;
    }
    // Success means only that the name exists in the data. SlotAttachment can still return null if
    // no consulted skin maps it for this slot.
    pose.slotAttachments[std::size_t(slot)] = name;
    return true;
}

} // namespace engine
