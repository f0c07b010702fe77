#pragma once

#include "tools/songgen/Composition.h"
#include "tools/songgen/Rng.h"

namespace songgen {

/// Writes one song from its brief: key, form (intro, 4-bar blocks of call-and-answer verses,
/// choruses and bridges, outro), the two sung lines and the accompaniment. Deterministic in `rng`.
Composition Compose(const SongBrief& brief, Rng& rng);

} // namespace songgen
