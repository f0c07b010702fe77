#pragma once

#include "tools/artgen/Json.h"
#include "tools/artgen/Rng.h"

#include <string>
#include <vector>

namespace artgen {

/// The 28 guns' member names, in catalogue order.
const std::vector<std::string>& GunNames();
/// Gun `index`: pointing up (+y), the grip at the origin, about 120 units long; "idle" and "action".
Json BuildGun(int index, Rng rng);
/// Gun `index`'s reticle: centred on the origin, about 100 units across; static.
Json BuildCrosshair(int index, Rng rng);

} // namespace artgen
