#pragma once

#include "tools/artgen/Json.h"

#include <string>
#include <vector>

namespace artgen {

/// hit, hit_perfect, score, bonus.
const std::vector<std::string>& EffectNames();
/// A burst about 120 units across, centred on the origin: "action" plays it once, "idle" hides it.
Json BuildEffect(const std::string& name);

} // namespace artgen
