#pragma once

#include "tools/artgen/Json.h"
#include "tools/artgen/Paint.h"
#include "tools/artgen/Rng.h"

#include <string>
#include <utility>
#include <vector>

namespace artgen {

/// The stage backdrops' names, one a week.
const std::vector<std::string>& StageNames();
/// Stage `index` in world units for the match camera, with a looping "idle".
Json BuildStage(int index, Rng rng);

/// The colours of one character's dating backdrop.
struct DatePalette {
    Rgb top, bottom, accent, accent2;
    int motif = 0; ///< which decoration: 0 hearts, 1 stars, 2 notes, 3 bubbles, 4 leaves, 5 sparks
};
/// Every character (all 25) with its backdrop colours, from the roster (data/roster.json).
const std::vector<std::pair<std::string, DatePalette>>& DatePalettes();
/// A 540 × 960 backdrop, origin at the centre, y up.
Json BuildDateBackdrop(const DatePalette& palette, Rng rng);

} // namespace artgen
