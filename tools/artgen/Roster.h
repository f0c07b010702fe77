#pragma once

#include "tools/artgen/Look.h"
#include "tools/artgen/Rng.h"

#include <vector>

namespace artgen {

/// GF and the 23 other characters with skeletons of their own (the player is drawn from skins).
std::vector<Look> CharacterLooks(Rng rng);
/// The six BF skins and six GF skins, named after their skin members (BF_Neo, GF_Sexy, ...).
std::vector<Look> PlayerSkinLooks(Rng rng);

} // namespace artgen
