#pragma once

#include "tools/songgen/Composition.h"

#include <string>

namespace songgen {

/// The score file of `song` in the engine's synth format (engine/audio/README.md): one
/// instrument per line, one track per line, compact.
std::string WriteScore(const Composition& song);

} // namespace songgen
