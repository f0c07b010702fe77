#pragma once

#include "tools/artgen/DataFields.h"

#include <string>
#include <vector>

namespace artgen {

/// One slot of the humanoid's draw order and where the data file declares it ([slot, bone]).
struct SlotSpec {
    std::string name, bone;
    DataPlace place;
};

/// The humanoid of data/humanoid.json: the defaults every roster look and every outfit falls back
/// to, and the slots every character is drawn in, back to front.
struct HumanoidData {
    DataJson text;         ///< the whole file; lookDefaults and outfitDefaults are in it
    DataPlace lookPlace;   ///< "look": the defaults of a look
    DataPlace outfitPlace; ///< "outfit": the defaults of a skin's outfit
    std::vector<SlotSpec> slots;

    const DataJson& LookDefaults() const { return text.at("look"); }
    const DataJson& OutfitDefaults() const { return text.at("outfit"); }
};

/// Reads a humanoid file (the form of data/humanoid.json); throws DataError naming the file and
/// the field when it cannot be read as one.
HumanoidData LoadHumanoid(const std::string& file);

/// data/humanoid.json beside the generator's sources.
std::string HumanoidFile();

/// HumanoidFile(), read on first use.
const HumanoidData& CommittedHumanoid();

} // namespace artgen
