#pragma once

#include "engine/base/Math.h"
#include "engine/skeleton/Animation.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

/// A bone of the setup pose. Parents come before their children.
struct BoneData {
    std::string name;
    int parent = -1; ///< index of the parent bone, -1 for a root
    BoneLocal setup;
    float length = 0; ///< for tools and debug drawing only
};

/// A drawing slot on a bone; slots are drawn in their order.
struct SlotData {
    std::string name;
    int bone = 0;
    Color color;
    int attachment = -1; ///< setup attachment name index, -1 for none
};

/// A corner of a tessellated shape, in its bone's units. `extrude` is non-zero on the transparent
/// fringe vertices: the mesh builder moves them outwards by `extrude` × the feather width.
struct ShapeVertex {
    Vector2 position;
    Vector2 extrude;
    Color color;
};

/// A vector shape tessellated at load time into triangles in its bone's space.
struct Attachment {
    std::string name;
    std::vector<ShapeVertex> vertices;
    std::vector<std::uint32_t> indices;
};

/// Maps (slot, attachment name) to an attachment.
struct Skin {
    std::string name;
    std::unordered_map<std::uint64_t, int> entries; ///< key (slot, name index) → index into attachments

    static std::uint64_t Key(int slot, int nameIndex) {
        return (std::uint64_t(std::uint32_t(slot)) << 32) | std::uint32_t(nameIndex);
    }
    /// Index into SkeletonData::attachments, or -1.
    int Find(int slot, int nameIndex) const {
        auto it = entries.find(Key(slot, nameIndex));
        return it == entries.end() ? -1 : it->second;
    }
};

/// Everything loaded from one skeleton file. Immutable once loaded and shared by every
/// skeleton built from it.
struct SkeletonData {
    std::string sourceName; ///< the file it came from, for messages
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<std::string> attachmentNames;
    std::vector<Attachment> attachments;
    std::vector<Skin> skins; ///< skins[0] is "default", present even when the file has none
    std::vector<Animation> animations;

    /// Index of the named item, or -1.
    int FindBone(std::string_view name) const;
    int FindSlot(std::string_view name) const;
    int FindAttachmentName(std::string_view name) const;
    const Skin* FindSkin(std::string_view name) const;
    const Animation* FindAnimation(std::string_view name) const;
    const Skin& DefaultSkin() const { return skins.front(); }
};

/// A loaded skeleton, or the reason it could not be loaded ("file: field: problem").
struct SkeletonLoadResult {
    std::shared_ptr<const SkeletonData> data;
    std::string error;
    explicit operator bool() const { return data != nullptr; }
};

/// Parses and validates a skeleton document. Any bytes give data or an error, never a crash.
/// `sourceName` (a file name) starts every error message.
SkeletonLoadResult LoadSkeletonData(std::string_view json, std::string_view sourceName);

/// Reads `path` and loads it; a missing or unreadable file is an error like any other.
SkeletonLoadResult LoadSkeletonFile(const std::string& path);

} // namespace engine
