/*
 * Collects a skeleton's bones, slots, shapes and animations and writes them out as one JSON
 * document. Bones come first, then the slots that hang on them, then the shapes put into those
 * slots; a call that breaks this order throws std::logic_error. Animation returns an AnimationDoc
 * whose methods each fill one channel and return the same object, so calls can be chained. ToJson
 * puts the parts together, leaving out slots that no skin uses.
 */
#include "tools/artgen/SkeletonDoc.h"

#include <algorithm>
#include <stdexcept>

namespace artgen {

// Starts the channel afresh: a second Rotate for the same bone replaces the first one's keys,
// while the bone's other channels stay. The reference points into `group`, so callers fill it
// before asking for another channel.
Json& AnimationDoc::Channel(Json& group, const std::string& owner, const char* channel) {
    if (!group.contains(owner)) {
        group[owner] = Json::object();
    }
    return group[owner][channel] = Json::array();
}

AnimationDoc& AnimationDoc::Rotate(const std::string& bone, const std::vector<Key>& keys, const char* curve) {
    Json& out = Channel(bones, bone, "rotate");
    for (std::size_t i = 0; i < keys.size(); ++i) {
        Json k{{"time", keys[i].time}, {"angle", keys[i].a}};
        // A curve shapes the span from its key to the next, so the last key gets none: of three
        // keys, the first two carry it. Linear is left unwritten.
        if (i + 1 < keys.size() && std::string(curve) != "linear") {
            k["curve"] = curve;
        }
        out.push_back(k);
    }
    return *this;
}

AnimationDoc& AnimationDoc::Translate(const std::string& bone, const std::vector<Key>& keys,
                                      const char* curve) {
    Json& out = Channel(bones, bone, "translate");
    for (std::size_t i = 0; i < keys.size(); ++i) {
        Json k{{"time", keys[i].time}, {"x", keys[i].a}, {"y", keys[i].b}};
        if (i + 1 < keys.size() && std::string(curve) != "linear") {
            k["curve"] = curve;
        }
        out.push_back(k);
    }
    return *this;
}

AnimationDoc& AnimationDoc::Scale(const std::string& bone, const std::vector<Key>& keys, const char* curve) {
    Json& out = Channel(bones, bone, "scale");
    for (std::size_t i = 0; i < keys.size(); ++i) {
        Json k{{"time", keys[i].time}, {"x", keys[i].a}, {"y", keys[i].b}};
        if (i + 1 < keys.size() && std::string(curve) != "linear") {
            k["curve"] = curve;
        }
        out.push_back(k);
    }
    return *this;
}

AnimationDoc& AnimationDoc::SlotColor(const std::string& slot,
                                      const std::vector<std::pair<double, Rgb>>& keys, const char* curve) {
    Json& out = Channel(slots, slot, "color");
    for (std::size_t i = 0; i < keys.size(); ++i) {
        Json k{{"time", keys[i].first}, {"color", keys[i].second.Hex()}};
        if (i + 1 < keys.size() && std::string(curve) != "linear") {
            k["curve"] = curve;
        }
        out.push_back(k);
    }
    return *this;
}

AnimationDoc& AnimationDoc::Attach(const std::string& slot,
                                   const std::vector<std::pair<double, std::string>>& keys) {
    Json& out = Channel(slots, slot, "attachment");
    for (const auto& [time, name] : keys) {
        // An empty name is written as JSON null, not as an empty string.
        out.push_back(Json{{"time", time}, {"name", name.empty() ? Json(nullptr) : Json(name)}});
    }
    return *this;
}

Json AnimationDoc::ToJson() const {
    Json j{{"duration", duration}};
    // A group without any channel is left out instead of being written empty.
    if (!bones.empty()) {
        j["bones"] = bones;
    }
    if (!slots.empty()) {
        j["slots"] = slots;
    }
    return j;
}

void SkeletonDoc::Bone(const std::string& name, const std::string& parent, double x, double y,
                       double rotation, double scaleX, double scaleY) {
    // Requiring the parent to be there already means the bones array lists every parent before its
    // children. An empty parent makes a root.
    if (HasBone(name) || (!parent.empty() && !HasBone(parent))) {
        throw std::logic_error("bone " + name + ": duplicate, or parent " + parent + " not added yet");
    }
    Json b{{"name", name}};
    if (!parent.empty()) {
        b["parent"] = parent;
    }
    // Offsets and rotation of 0 and scales of 1 are left out, here and below, to keep the file
    // short.
    if (x != 0) {
        b["x"] = x;
    }
    if (y != 0) {
        b["y"] = y;
    }
    if (rotation != 0) {
        b["rotation"] = rotation;
    }
    if (scaleX != 1) {
        b["scaleX"] = scaleX;
    }
    if (scaleY != 1) {
        b["scaleY"] = scaleY;
    }
    bones.push_back(b);
    // Kept in step with `bones`, since HasBone searches this list and not the JSON.
    boneNames.push_back(name);
}

bool SkeletonDoc::HasBone(const std::string& name) const {
    return std::find(boneNames.begin(), boneNames.end(), name) != boneNames.end();
}

// The order of these calls is kept in slotList and becomes the order of the slots in the output.
void SkeletonDoc::Slot(const std::string& name, const std::string& bone, Rgb color) {
    if (!HasBone(bone)) {
        throw std::logic_error("slot " + name + ": unknown bone " + bone);
    }
    for (const SlotInfo& s : slotList) {
        if (s.name == name) {
            throw std::logic_error("slot " + name + " declared twice");
        }
    }
    slotList.push_back({name, bone, color});
}

void SkeletonDoc::Put(const std::string& skin, const std::string& slot, const Shape& shape,
                      const std::string& attachment) {
    const bool known =
        std::any_of(slotList.begin(), slotList.end(), [&](const SlotInfo& s) { return s.name == slot; });
    if (!known) {
        throw std::logic_error("shape for undeclared slot " + slot);
    }
    // Must come before skins[skin] below, which creates the entry: after that the skin would look
    // known and never reach skinOrder, and ToJson would drop it.
    if (!skins.count(skin)) {
        skinOrder.push_back(skin);
    }
    Json& attachments = skins[skin][slot];
    // A slot's first shape in this skin finds a null value here. Later ones join the same object,
    // and repeating an attachment name replaces the earlier shape.
    if (attachments.is_null()) {
        attachments = Json::object();
    }
    // Without a name of its own the shape is filed under the slot's name, the one ToJson looks for
    // when it picks the setup attachment.
    attachments[attachment.empty() ? slot : attachment] = shape.ToJson();
}

AnimationDoc& SkeletonDoc::Animation(const std::string& name, double duration) {
    for (auto& [n, a] : animations) {
        if (n == name) {
            // Asking for an existing name discards its channels and starts over with the new
            // duration, keeping its place among the animations.
            a = AnimationDoc(duration);
            return a;
        }
    }
    animations.emplace_back(name, AnimationDoc(duration));
    return animations.back().second;
}

Json SkeletonDoc::ToJson() const {
    Json j{{"bones", bones}};
    Json slots = Json::array();
    for (const SlotInfo& s : slotList) {
        // Looks through every skin: one shape in any of them keeps the slot, and one filed under
        // the slot's own name gives it a setup attachment.
        bool used = false, hasSetup = false;
        for (const auto& [skin, perSlot] : skins) {
            auto it = perSlot.find(s.name);
            if (it != perSlot.end()) {
                used = true;
                hasSetup = hasSetup || it->second.contains(s.name);
            }
        }
        if (!used) {
            continue;
        }
        Json slot{{"name", s.name}, {"bone", s.bone}};
        if (s.color.Hex() != "#ffffff") {
            slot["color"] = s.color.Hex();
        }
        // A slot whose shapes all have other names is written without an attachment.
        if (hasSetup) {
            slot["attachment"] = s.name;
        }
        slots.push_back(slot);
    }
    j["slots"] = slots;
    Json skinsJson = Json::object();
    std::vector<std::string> order = skinOrder;
    // Moves "default" to the front and, being stable, leaves the others in the order they were
    // first used: a, default, b becomes default, a, b.
    std::stable_sort(order.begin(), order.end(), [](const std::string& a, const std::string& b) {
        return a == "default" && b != "default";
    });
    for (const std::string& skin : order) {
        Json perSlot = Json::object();
        // Walks the declared slots, so each skin lists its slots in that order whatever the order
        // of the Put calls.
        for (const SlotInfo& s : slotList) {
            auto it = skins.at(skin).find(s.name);
            if (it != skins.at(skin).end()) {
                perSlot[s.name] = it->second;
            }
        }
        skinsJson[skin] = perSlot;
    }
    j["skins"] = skinsJson;
    Json anims = Json::object();
    for (const auto& [name, a] : animations) {
        anims[name] = a.ToJson();
    }
    j["animations"] = anims;
    return j;
}

} // namespace artgen
