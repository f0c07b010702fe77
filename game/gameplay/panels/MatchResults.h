#pragma once

#include "game/gameplay/MatchJudgements.h"

#include <string>

namespace engine {
class Text;
}

namespace game {

/// The result lines the win and lose screens show under their own: the counts of each grade,
/// the best combo with the accuracy, and the hits' mean timing.
namespace MatchResults {

/// "Perfect 54 · Good 3 · Miss 1".
std::string CountsLine(const MatchJudgements& j);
/// "Best combo 40 · Accuracy 96.5%" (accuracy to a tenth of a percent).
std::string ComboLine(const MatchJudgements& j);
/// "Timing: 12 ms early" / "12 ms late" / "on the beat" (the mean of the hits, rounded to a
/// whole ms); "Timing: no hits" without any.
std::string TimingLine(const MatchJudgements& j);

/// Fills the three texts (any may be null) from the match's judgements.
void Fill(engine::Text* counts, engine::Text* combo, engine::Text* timing);

} // namespace MatchResults
} // namespace game
