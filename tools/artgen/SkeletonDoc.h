#pragma once

#include "tools/artgen/Paint.h"

#include <map>
#include <string>
#include <vector>

namespace artgen {

/// One key of a bone channel: time in seconds and up to two values (angle; x, y).
struct Key {
    double time = 0;
    double a = 0;
    double b = 0;
};

/// The keys of one animation, written in the engine's skeleton format.
class AnimationDoc {
public:
    explicit AnimationDoc(double duration) : duration(duration) {}

    /// Keys ease in and out between each other unless `curve` says otherwise.
    AnimationDoc& Rotate(const std::string& bone, const std::vector<Key>& keys,
                         const char* curve = "easeInOut");
    AnimationDoc& Translate(const std::string& bone, const std::vector<Key>& keys,
                            const char* curve = "easeInOut");
    AnimationDoc& Scale(const std::string& bone, const std::vector<Key>& keys,
                        const char* curve = "easeInOut");
    AnimationDoc& SlotColor(const std::string& slot, const std::vector<std::pair<double, Rgb>>& keys,
                            const char* curve = "linear");
    /// Stepped attachment switches; an empty name hides the slot.
    AnimationDoc& Attach(const std::string& slot, const std::vector<std::pair<double, std::string>>& keys);

    Json ToJson() const;

private:
    Json& Channel(Json& group, const std::string& owner, const char* channel);
    double duration;
    Json bones = Json::object();
    Json slots = Json::object();
};

/// A skeleton document under construction: bones, slots in draw order, skins of shapes and
/// animations. Slots that no skin fills are left out of the file.
class SkeletonDoc {
public:
    /// A bone; `parent` empty makes a root. Parents must be added first.
    void Bone(const std::string& name, const std::string& parent, double x = 0, double y = 0,
              double rotation = 0, double scaleX = 1, double scaleY = 1);
    bool HasBone(const std::string& name) const;
    /// Declares a slot at the top of the draw order; its setup attachment is named like the slot.
    void Slot(const std::string& name, const std::string& bone, Rgb color = Rgb{});
    /// Puts `shape` into `skin` as the slot's attachment `attachment` (default: the slot's name).
    void Put(const std::string& skin, const std::string& slot, const Shape& shape,
             const std::string& attachment = "");
    AnimationDoc& Animation(const std::string& name, double duration);

    Json ToJson() const;

private:
    struct SlotInfo {
        std::string name, bone;
        Rgb color;
    };
    Json bones = Json::array();
    std::vector<std::string> boneNames;
    std::vector<SlotInfo> slotList;
    std::map<std::string, std::map<std::string, Json>> skins; // skin → slot → attachments
    std::vector<std::string> skinOrder;
    std::vector<std::pair<std::string, AnimationDoc>> animations;
};

} // namespace artgen
