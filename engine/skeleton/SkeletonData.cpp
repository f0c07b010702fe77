/*
 * Looks up skeleton parts by name and reads skeleton files into memory for parsing. Lookups are
 * linear scans that return an index or pointer, with -1 or null for an unknown name. File errors
 * come back as a result with null data and a message starting with the path.
 */
#include "engine/skeleton/SkeletonData.h"

#include <fstream>
#include <sstream>

namespace engine {

namespace {

// With duplicate names, the first item wins.
template <class T> int IndexByName(const std::vector<T>& items, std::string_view name) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].name == name) {
            return int(i);
        }
    }
    return -1;
}

} // namespace

int SkeletonData::FindBone(std::string_view name) const {
    return IndexByName(bones, name);
}

int SkeletonData::FindSlot(std::string_view name) const {
    return IndexByName(slots, name);
}

int SkeletonData::FindAttachmentName(std::string_view name) const {
    for (std::size_t i = 0; i < attachmentNames.size(); ++i) {
        if (attachmentNames[i] == name) {
            return int(i);
        }
    }
    return -1;
}

const Skin* SkeletonData::FindSkin(std::string_view name) const {
    const int i = IndexByName(skins, name);
    return i < 0 ? nullptr : &skins[i];
}

const Animation* SkeletonData::FindAnimation(std::string_view name) const {
    const int i = IndexByName(animations, name);
    return i < 0 ? nullptr : &animations[i];
}

SkeletonLoadResult LoadSkeletonFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {nullptr, path + ": cannot be opened"};
    }
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file does not set badbit on the input, so it passes on to LoadSkeletonData as empty
    // text.
    if (in.bad()) {
        return {nullptr, path + ": cannot be read"};
    }
    return LoadSkeletonData(text.str(), path);
}

} // namespace engine
