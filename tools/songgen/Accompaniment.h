#pragma once

#include "tools/songgen/Composition.h"

#include <vector>

namespace songgen {

/// One bar of the form: its block letter (I intro, A verse, B chorus, C bridge, O outro), its
/// place in the block and the root degree of its chord.
struct BarPlan {
    char kind = 'A';
    int barInBlock = 0;
    int chord = 0;
};

/// Fills the bass, chords and drums of `song` bar by bar in its style.
void Accompany(Composition& song, const std::vector<BarPlan>& plan);

} // namespace songgen
