#pragma once

#include "tools/artgen/Backdrops.h"
#include "tools/artgen/HumanoidData.h"
#include "tools/artgen/Look.h"
#include "tools/artgen/Rng.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace artgen {

/// How a look's body is scaled from its proportions, and the random variation it takes.
struct BodyBuild {
    double height = 1; ///< legs, torso and arms
    double width = 1;  ///< shoulders and hips
    double head = 1;
    /// A factor drawn in [first, second) for the legs, then one for the torso; none: no draw.
    std::optional<std::pair<double, double>> legJitter, torsoJitter;
};

/// One look of the roster as written, before its build is applied.
struct RosterLook {
    Look look;
    BodyBuild build;
};

/// Everyone the generator draws a skeleton for, in the order they draw their variation.
struct Roster {
    std::vector<RosterLook> characters;  ///< GF and the others with skeletons of their own
    std::vector<RosterLook> playerSkins; ///< the BF and GF skins (BF_Neo, GF_Sexy, ...)
    /// Every character (BF for the player) with the colours of its dating backdrop.
    std::vector<std::pair<std::string, DatePalette>> dates;
};

/// Reads a roster file (the form of data/roster.json) over `humanoid`'s defaults; throws DataError
/// naming the file and the field when it cannot be read as one.
Roster LoadRoster(const std::string& file, const HumanoidData& humanoid);

/// data/roster.json beside the generator's sources.
std::string RosterFile();

/// RosterFile() over CommittedHumanoid(), read on first use.
const Roster& CommittedRoster();

/// The looks of `entries` with their builds applied, their variation drawn from `rng` in order.
std::vector<Look> BuildLooks(const std::vector<RosterLook>& entries, Rng rng);

/// The committed roster's characters and player skins, built.
std::vector<Look> CharacterLooks(Rng rng);
std::vector<Look> PlayerSkinLooks(Rng rng);

} // namespace artgen
