/*
 * Turns skeleton JSON text into a SkeletonData, checking references and key order as it goes. The
 * stages run in a fixed order because each looks names up in what the earlier ones stored: bones,
 * then slots, then skins, then the slots' setup attachments, then animations. Names become indices
 * into the vectors of SkeletonData, so those vectors only grow during a load. A path string
 * travels down through the helpers, so an error can name the exact field at fault. Errors leave
 * the helpers as exceptions, and LoadSkeletonData turns them into a result with a null pointer and
 * a message.
 */
#include "engine/skeleton/AttachmentLoader.h"
#include "engine/skeleton/JsonFields.h"
#include "engine/skeleton/SkeletonData.h"

#include <algorithm>
#include <cmath>

namespace engine {

using namespace skeletonjson;

namespace {

// Upper bounds on what a file may declare, checked before the entries are read. MaxKeys applies to
// each timeline separately, not to an animation as a whole.
constexpr std::size_t MaxBones = 512;
constexpr std::size_t MaxSlots = 512;
constexpr std::size_t MaxKeys = 4096;

// Puts a name from the file in quotes for an error message, cut to its first 64 bytes so that a
// huge name can't swell the message.
std::string Quote(const std::string& s) {
    return "\"" + s.substr(0, 64) + "\"";
}

// Appends bones in file order, so a bone's index is its position in the array. A skeleton must
// have at least one bone, unlike slots, skins and animations, which may be absent.
void LoadBones(const Json& root, SkeletonData& data) {
    const Json* bones = Find(root, "bones");
    if (!bones) {
        Fail("bones", "missing");
    }
    RequireArray(*bones, "bones");
    if (bones->empty() || bones->size() > MaxBones) {
        Fail("bones", "expected 1 to " + std::to_string(MaxBones) + " bones");
    }
    for (std::size_t i = 0; i < bones->size(); ++i) {
        const std::string path = "bones[" + std::to_string(i) + "]";
        const Json& b = RequireObject((*bones)[i], path);
        BoneData bone;
        bone.name = RequiredString(b, "name", path);
        // The bone is not in the list yet, so a match here can only be an earlier bone. Unique
        // names keep every later lookup by name unambiguous.
        if (data.FindBone(bone.name) >= 0) {
            Fail(path + ".name", "duplicate bone " + Quote(bone.name));
        }
        if (Find(b, "parent")) {
            const std::string parent = RequiredString(b, "parent", path);
            // Only bones already appended can be found, so a parent's index is always lower than
            // its child's. This rules out cycles and a bone that is its own parent, and lets a
            // single forward pass over the bones meet each parent first.
            bone.parent = data.FindBone(parent);
            if (bone.parent < 0) {
                Fail(path + ".parent",
                     "unknown bone " + Quote(parent) + " (parents must come before children)");
            }
        }
        // Scale falls back to 1 and the other fields to 0, so a bone that gives only its name adds
        // no transform of its own.
        bone.setup = {Number(b, "x", 0, path), Number(b, "y", 0, path), Number(b, "rotation", 0, path),
                      Number(b, "scaleX", 1, path), Number(b, "scaleY", 1, path)};
        bone.length = Number(b, "length", 0, path);
        data.bones.push_back(std::move(bone));
    }
}

// Slot setup attachments are resolved after the skins, so their names are returned here.
std::vector<std::string> LoadSlots(const Json& root, SkeletonData& data) {
    // Stays parallel to data.slots: each pass of the loop appends one entry to both, with an empty
    // string where the slot names no attachment. The caller relies on this to match names to slots
    // by index.
    std::vector<std::string> attachments;
    const Json* slots = Find(root, "slots");
    if (!slots) {
        return attachments;
    }
    RequireArray(*slots, "slots");
    if (slots->size() > MaxSlots) {
        Fail("slots", "more than " + std::to_string(MaxSlots) + " slots");
    }
    for (std::size_t i = 0; i < slots->size(); ++i) {
        const std::string path = "slots[" + std::to_string(i) + "]";
        const Json& s = RequireObject((*slots)[i], path);
        SlotData slot;
        slot.name = RequiredString(s, "name", path);
        if (data.FindSlot(slot.name) >= 0) {
            Fail(path + ".name", "duplicate slot " + Quote(slot.name));
        }
        const std::string bone = RequiredString(s, "bone", path);
        slot.bone = data.FindBone(bone);
        if (slot.bone < 0) {
            Fail(path + ".bone", "unknown bone " + Quote(bone));
        }
        slot.color = ColorField(s, "color", Color::White(), path);
        attachments.push_back(String(s, "attachment", "", path));
        data.slots.push_back(std::move(slot));
    }
    return attachments;
}

// Gives each distinct attachment name one index, shared by all slots and skins. If two skins both
// define "hand" for a slot, both entries get the same key, so the same name index finds either
// skin's version.
int InternName(SkeletonData& data, const std::string& name) {
    const int found = data.FindAttachmentName(name);
    if (found >= 0) {
        return found;
    }
    data.attachmentNames.push_back(name);
    return int(data.attachmentNames.size() - 1);
}

// Fills the skins and the attachments they own. Every definition gets its own element in
// data.attachments, even when its name is already interned, and the skin's entry maps slot and
// name to that element.
void LoadSkins(const Json& root, SkeletonData& data) {
    // The default skin exists at index 0 even if the file has no skins or lists "default" after
    // others, so data.skins is never empty after this call.
    data.skins.push_back({"default", {}});
    const Json* skins = Find(root, "skins");
    if (!skins) {
        return;
    }
    RequireObject(*skins, "skins");
    for (const auto& [skinName, slots] : skins->items()) {
        const std::string path = "skins." + skinName;
        if (skinName.empty()) {
            Fail(path, "a skin needs a name");
        }
        RequireObject(slots, path);
        if (skinName != "default") {
            data.skins.push_back({skinName, {}});
        }
        // A "default" object in the file fills the skin made above, while any other name refers to
        // the one just pushed. An index is kept rather than a reference because a push to
        // data.skins may move its elements.
        const std::size_t skinIndex = skinName == "default" ? 0 : data.skins.size() - 1;
        for (const auto& [slotName, attachments] : slots.items()) {
            const std::string slotPath = path + "." + slotName;
            const int slot = data.FindSlot(slotName);
            if (slot < 0) {
                Fail(slotPath, "unknown slot " + Quote(slotName));
            }
            RequireObject(attachments, slotPath);
            for (const auto& [attachmentName, value] : attachments.items()) {
                const std::string at = slotPath + "." + attachmentName;
                if (attachmentName.empty()) {
                    Fail(at, "an attachment needs a name");
                }
                data.attachments.push_back(LoadAttachment(value, attachmentName, at));
                const int nameIndex = InternName(data, attachmentName);
                // The stored value is a position in data.attachments, whereas nameIndex is a
                // position in data.attachmentNames. The two differ as soon as a name is defined
                // more than once.
                data.skins[skinIndex].entries[Skin::Key(slot, nameIndex)] = int(data.attachments.size() - 1);
            }
        }
    }
}

// An attachment name a slot shows must be defined for that slot by some skin.
int ResolveAttachment(const SkeletonData& data, int slot, const std::string& name, const std::string& path) {
    const int nameIndex = data.FindAttachmentName(name);
    for (const Skin& skin : data.skins) {
        if (nameIndex >= 0 && skin.Find(slot, nameIndex) >= 0) {
            return nameIndex;
        }
    }
    Fail(path, "no skin has an attachment " + Quote(name) + " for slot " + Quote(data.slots[slot].name));
}

// Reads the easing stored on a key. A missing curve and "linear" both give a default Curve, and
// the named eases are fixed Bezier control points, so "easeIn" equals [0.42, 0, 1, 1].
Curve ParseCurve(const Json& key, const std::string& path) {
    const Json* c = Find(key, "curve");
    if (!c) {
        return {};
    }
    const std::string at = path + ".curve";
    if (c->is_string()) {
        const std::string& s = c->get_ref<const std::string&>();
        if (s == "linear") {
            return {};
        }
        if (s == "stepped") {
            return {CurveType::Stepped};
        }
        if (s == "easeIn") {
            return Curve::Bezier(0.42f, 0, 1, 1);
        }
        if (s == "easeOut") {
            return Curve::Bezier(0, 0, 0.58f, 1);
        }
        if (s == "easeInOut") {
            return Curve::Bezier(0.42f, 0, 0.58f, 1);
        }
        Fail(at,
             "unknown curve " + Quote(s) + " (linear, stepped, easeIn, easeOut, easeInOut or [x1,y1,x2,y2])");
    }
    if (!c->is_array() || c->size() != 4) {
        Fail(at, "expected a curve name or [x1, y1, x2, y2]");
    }
    float v[4];
    for (int i = 0; i < 4; ++i) {
        const Json& n = (*c)[std::size_t(i)];
        // The range is tested on the double, before the value is narrowed to float. The limit of
        // 100 either way leaves room for y values outside 0 to 1, with which a curve can
        // overshoot.
        if (!n.is_number() || !std::isfinite(n.get<double>()) || std::fabs(n.get<double>()) > 100) {
            Fail(at + "[" + std::to_string(i) + "]", "expected a number");
        }
        v[i] = n.get<float>();
    }
    // With both x values within 0 to 1 the curve's x never runs backwards, so each moment between
    // two keys has a single eased value. The y values, v[1] and v[3], need no such limit.
    if (v[0] < 0 || v[0] > 1 || v[2] < 0 || v[2] > 1) {
        Fail(at, "x1 and x2 must be from 0 to 1");
    }
    return Curve::Bezier(v[0], v[1], v[2], v[3]);
}

// Checks a timeline's key list and returns the same object, so the reference lives only as long as
// the parsed JSON. An empty list is refused, so every stored timeline has at least one key.
const Json& Keys(const Json& value, const std::string& path) {
    RequireArray(value, path);
    if (value.empty() || value.size() > MaxKeys) {
        Fail(path, "expected 1 to " + std::to_string(MaxKeys) + " keys");
    }
    return value;
}

// Callers pass 0 as `previous` for the first key and the last stored key's time after that. Equal
// times are accepted: 0, 0.5, 0.5 loads, while 0.5, 0.4 fails.
float KeyTime(const Json& key, float previous, const std::string& path) {
    const float t = Number(key, "time", 0, path);
    if (t < 0) {
        Fail(path + ".time", "must not be negative");
    }
    if (t < previous) {
        Fail(path + ".time", "keys must be in time order");
    }
    return t;
}

// Reads keys holding one or two numbers, named by `a` and `b`; a null `b` leaves the second value
// at 0. `end` is only ever raised, so one variable passed through all of an animation's timelines
// collects its latest key time.
std::vector<Keyframe> LoadNumberKeys(const Json& value, const char* a, const char* b, float fallback,
                                     const std::string& path, float& end) {
    std::vector<Keyframe> keys;
    const Json& list = Keys(value, path);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = path + "[" + std::to_string(i) + "]";
        const Json& k = RequireObject(list[i], at);
        Keyframe key;
        key.time = KeyTime(k, keys.empty() ? 0 : keys.back().time, at);
        key.value[0] = Number(k, a, fallback, at);
        key.value[1] = b ? Number(k, b, fallback, at) : 0;
        key.curve = ParseCurve(k, at);
        end = std::max(end, key.time);
        keys.push_back(key);
    }
    return keys;
}

void LoadBoneTimelines(const Json& bones, const SkeletonData& data, Animation& anim, const std::string& path,
                       float& end) {
    RequireObject(bones, path);
    for (const auto& [boneName, timelines] : bones.items()) {
        const std::string bonePath = path + "." + boneName;
        const int bone = data.FindBone(boneName);
        if (bone < 0) {
            Fail(bonePath, "unknown bone " + Quote(boneName));
        }
        RequireObject(timelines, bonePath);
        for (const auto& [kind, keys] : timelines.items()) {
            const std::string at = bonePath + "." + kind;
            if (kind == "rotate") {
                anim.boneTimelines.push_back(
                    {bone, BoneProperty::Rotate, LoadNumberKeys(keys, "angle", nullptr, 0, at, end)});
            } else if (kind == "translate") {
                anim.boneTimelines.push_back(
                    {bone, BoneProperty::Translate, LoadNumberKeys(keys, "x", "y", 0, at, end)});
            } else if (kind == "scale") {
                // The fallback is 1 here, so a scale key that gives only "x" leaves y unscaled.
                // For rotate and translate the neutral value is 0.
                anim.boneTimelines.push_back(
                    {bone, BoneProperty::Scale, LoadNumberKeys(keys, "x", "y", 1, at, end)});
            } else {
                Fail(at, "unknown bone timeline (expected rotate, translate or scale)");
            }
        }
    }
}

void LoadSlotTimelines(const Json& slots, const SkeletonData& data, Animation& anim, const std::string& path,
                       float& end) {
    RequireObject(slots, path);
    for (const auto& [slotName, timelines] : slots.items()) {
        const std::string slotPath = path + "." + slotName;
        const int slot = data.FindSlot(slotName);
        if (slot < 0) {
            Fail(slotPath, "unknown slot " + Quote(slotName));
        }
        RequireObject(timelines, slotPath);
        for (const auto& [kind, value] : timelines.items()) {
            const std::string at = slotPath + "." + kind;
            // The list is checked before the kind is looked at, so an unknown kind with an empty
            // list is reported for its key count.
            const Json& list = Keys(value, at);
            if (kind == "color") {
                SlotColorTimeline tl{slot, {}};
                for (std::size_t i = 0; i < list.size(); ++i) {
                    const std::string keyPath = at + "[" + std::to_string(i) + "]";
                    const Json& k = RequireObject(list[i], keyPath);
                    Keyframe key;
                    key.time = KeyTime(k, tl.keys.empty() ? 0 : tl.keys.back().time, keyPath);
                    const Color c = ColorField(k, "color", Color::White(), keyPath);
                    // A color key uses all four value slots, in the order r, g, b, a.
                    key.value[0] = c.r, key.value[1] = c.g, key.value[2] = c.b, key.value[3] = c.a;
                    key.curve = ParseCurve(k, keyPath);
                    end = std::max(end, key.time);
                    tl.keys.push_back(key);
                }
                anim.colorTimelines.push_back(std::move(tl));
            } else if (kind == "attachment") {
                SlotAttachmentTimeline tl{slot, {}};
                for (std::size_t i = 0; i < list.size(); ++i) {
                    const std::string keyPath = at + "[" + std::to_string(i) + "]";
                    const Json& k = RequireObject(list[i], keyPath);
                    AttachmentKey key;
                    key.time = KeyTime(k, tl.keys.empty() ? 0 : tl.keys.back().time, keyPath);
                    const Json* name = Find(k, "name");
                    // A key with no name, or an explicit null, is valid and keeps the attachment
                    // value an AttachmentKey starts with. A name that is given must resolve for
                    // this slot.
                    if (name && !name->is_null()) {
                        key.attachment = ResolveAttachment(data, slot, RequiredString(k, "name", keyPath),
                                                           keyPath + ".name");
                    }
                    end = std::max(end, key.time);
                    tl.keys.push_back(key);
                }
                anim.attachmentTimelines.push_back(std::move(tl));
            } else {
                Fail(at, "unknown slot timeline (expected color or attachment)");
            }
        }
    }
}

// Needs bones, slots and skins to be complete, since timelines refer to all three by name.
void LoadAnimations(const Json& root, SkeletonData& data) {
    const Json* animations = Find(root, "animations");
    if (!animations) {
        return;
    }
    RequireObject(*animations, "animations");
    for (const auto& [name, value] : animations->items()) {
        const std::string path = "animations." + name;
        RequireObject(value, path);
        Animation anim;
        anim.name = name;
        float end = 0;
        if (const Json* bones = Find(value, "bones")) {
            LoadBoneTimelines(*bones, data, anim, path + ".bones", end);
        }
        if (const Json* slots = Find(value, "slots")) {
            LoadSlotTimelines(*slots, data, anim, path + ".slots", end);
        }
        // Without a "duration" field an animation lasts until its latest key: bone keys up to 1.2
        // and slot keys up to 1.5 give 1.5. A given duration wins even if it is shorter than that,
        // and an animation with no timelines gets 0.
        anim.duration = Number(value, "duration", end, path);
        if (anim.duration < 0) {
            Fail(path + ".duration", "must not be negative");
        }
        data.animations.push_back(std::move(anim));
    }
}

} // namespace

// On success the result holds the data and an empty message. On failure it holds a null pointer
// and a message that starts with the source name, and the partly filled data is dropped.
SkeletonLoadResult LoadSkeletonData(std::string_view json, std::string_view sourceName) {
    const std::string source(sourceName);
    Json root;
    try {
        // Parsing has its own try block so that a syntax error is reported as invalid JSON, apart
        // from errors in the content.
        root = Json::parse(json.begin(), json.end());
    } catch (const Json::exception& e) {
        return {nullptr, source + ": not valid JSON: " + e.what()};
    }
    if (!root.is_object()) {
        return {nullptr, source + ": expected an object at the top level"};
    }
    auto data = std::make_shared<SkeletonData>();
    data->sourceName = source;
    try {
        LoadBones(root, *data);
        const std::vector<std::string> setupAttachments = LoadSlots(root, *data);
        LoadSkins(root, *data);
        // Runs after LoadSkins because ResolveAttachment searches the skins. If the file has no
        // slots the list is empty and nothing happens.
        for (std::size_t i = 0; i < setupAttachments.size(); ++i) {
            if (!setupAttachments[i].empty()) {
                data->slots[i].attachment = ResolveAttachment(*data, int(i), setupAttachments[i],
                                                              "slots[" + std::to_string(i) + "].attachment");
            }
        }
        LoadAnimations(root, *data);
    } catch (const LoadError& e) {
        // Covers failed checks in the loaders; the handler below covers errors the JSON library
        // raises while values are being read.
        return {nullptr, source + ": " + e.what()};
    } catch (const Json::exception& e) {
        return {nullptr, source + ": " + e.what()};
    }
    return {std::move(data), {}};
}

} // namespace engine
