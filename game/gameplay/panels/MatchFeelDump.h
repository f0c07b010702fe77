#pragma once

#include <nlohmann/json.hpp>

namespace game {

/// Adds to an automation dump the match's judgements (`match.combo`, `maxCombo`, `goodCount`,
/// `missCount`, `judgedFrame` of the last judgement) when a match screen exists, and this
/// side's fields of `settings` (`hitSounds`, `reduceFlashing`, `colourBlind`). `settings` is an
/// object other providers add their own fields to.
void DumpMatchFeel(nlohmann::json& doc);

} // namespace game
