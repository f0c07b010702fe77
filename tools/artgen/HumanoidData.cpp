/*
 * Loads the humanoid's defaults and draw-order slots from a JSON file, reporting a malformed field
 * through the DataPlace that points at it. LoadHumanoid keeps the whole parsed text, notes where
 * the look and outfit groups sit, then passes the slot groups in file order to ReadSlotGroup,
 * which appends to one shared list. That order is the draw order, so moving a group in the file
 * changes what covers what. CommittedHumanoid keeps one loaded copy for the whole run.
 */
#include "tools/artgen/HumanoidData.h"

#include <set>

namespace artgen {

namespace {

// A group's [slot, bone] pairs; a group drawn on each side has them for the left, then the right.
void ReadSlotGroup(const DataJson& value, const DataPlace& place, std::vector<SlotSpec>& out) {
    DataFields f({{&value, place}});
    f.Text("group");
    const DataJson* side = f.Find("eachSide");
    if (side && !side->is_boolean()) {
        f.PlaceOf("eachSide").Fail("expected true or false");
    }
    DataPlace listPlace;
    const DataJson& list = f.Require("slots", &listPlace);
    if (!list.is_array() || list.empty()) {
        listPlace.Fail("expected a list of [slot, bone]");
    }
    f.Done();
    // The whole list is emitted for one side before the other: slots A and B become AL, BL, AR,
    // BR, and the bone names take the same suffix.
    const std::vector<std::string> sides =
        side && side->get<bool>() ? std::vector<std::string>{"L", "R"} : std::vector<std::string>{""};
    for (const std::string& suffix : sides) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const DataPlace at = listPlace.Item(i);
            const DataJson& pair = list[i];
            if (!pair.is_array() || pair.size() != 2) {
                at.Fail("expected [slot, bone]");
            }
            out.push_back({DataFields::TextAt(pair[0], at.Item(0)) + suffix,
                           DataFields::TextAt(pair[1], at.Item(1)) + suffix, at});
        }
    }
}

} // namespace

HumanoidData LoadHumanoid(const std::string& file) {
    HumanoidData data;
    data.text = ReadDataFile(file);
    const DataPlace top{file, ""};
    DataFields f({{&data.text, top}});
    f.Text("comment");
    data.lookPlace = top.Member("look");
    data.outfitPlace = top.Member("outfit");
    f.Group("look");
    f.Group("outfit");
    DataPlace listPlace;
    const DataJson& groups = f.Require("slots", &listPlace);
    if (!groups.is_array() || groups.empty()) {
        listPlace.Fail("expected a list of slot groups");
    }
    f.Done();
    for (std::size_t i = 0; i < groups.size(); ++i) {
        ReadSlotGroup(groups[i], listPlace.Item(i), data.slots);
    }
    // Names are compared after the side suffix is added, so a plain "armL" clashes with a
    // two-sided "arm".
    std::set<std::string> names;
    for (const SlotSpec& slot : data.slots) {
        if (!names.insert(slot.name).second) {
            slot.place.Fail("slot \"" + slot.name + "\" is declared twice");
        }
    }
    return data;
}

std::string HumanoidFile() {
    return ARTGEN_DATA_DIR "/humanoid.json";
}

const HumanoidData& CommittedHumanoid() {
    // Built on the first call; if loading throws, the static stays uninitialised and the next call
    // tries again.
    static const HumanoidData data = LoadHumanoid(HumanoidFile());
    return data;
}

} // namespace artgen
