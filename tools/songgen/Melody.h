#pragma once

#include "tools/songgen/Composition.h"
#include "tools/songgen/Rng.h"

#include <functional>
#include <vector>

namespace songgen {

/// An onset and a length relative to a phrase's start, in sixteenths.
struct Hit {
    int step = 0, len = 4;
};

/// A phrase's rhythm of `beats` beats from the style's one-beat cells; starts on its downbeat.
/// `endLong` puts a two-beat note on the last two beats (a hold in the charts); the phrase has at
/// least `minPerBeat` notes a beat unless a dozen draws all fall short.
std::vector<Hit> MakeRhythm(Rng& rng, const std::vector<double>& cellWeights, int beats, bool endLong,
                            double minPerBeat);

/// Scale degrees for `rhythm`: mostly steps, chord tones on strong beats (`chordAt(step)` gives the
/// chord's root degree at a phrase step), starting near `startDegree`; `cadence` >= 0 makes the
/// last note that degree (or its octave, whichever is nearer).
std::vector<int> MakeDegrees(Rng& rng, const std::vector<Hit>& rhythm, const std::function<int(int)>& chordAt,
                             int startDegree, int cadence);

/// The chord tone of `chordRoot` (its triad, in any octave) nearest to `degree`.
int NearestChordTone(int degree, int chordRoot);

} // namespace songgen
