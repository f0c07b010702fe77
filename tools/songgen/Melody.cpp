#include "tools/songgen/Melody.h"

#include <algorithm>
#include <cstdlib>

namespace songgen {
namespace {

// The one-beat cells, in the order of Style::cellWeights; a half note (last) spans two beats.
const std::vector<std::vector<Hit>>& Cells() {
    static const std::vector<std::vector<Hit>> cells = {
        {{0, 4}},                         // quarter
        {{0, 2}, {2, 2}},                 // two eighths
        {{0, 2}, {2, 1}, {3, 1}},         // eighth, two sixteenths
        {{0, 1}, {1, 1}, {2, 2}},         // two sixteenths, eighth
        {{0, 3}, {3, 1}},                 // dotted eighth, sixteenth
        {{0, 1}, {1, 1}, {2, 1}, {3, 1}}, // four sixteenths
        {{2, 2}},                         // off-beat eighth
        {},                               // rest
        {{0, 8}},                         // half note
    };
    return cells;
}

int Pick(Rng& rng, const std::vector<double>& weights) {
    double total = 0;
    for (double w : weights) {
        total += w;
    }
    double x = rng.Unit() * total;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        x -= weights[i];
        if (x < 0) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

int FloorMod(int a, int m) {
    return ((a % m) + m) % m;
}

} // namespace

std::vector<Hit> OneRhythm(Rng& rng, const std::vector<double>& cellWeights, int beats, bool endLong);

std::vector<Hit> MakeRhythm(Rng& rng, const std::vector<double>& cellWeights, int beats, bool endLong,
                            double minPerBeat) {
    // A phrase too sparse for its style would leave the charts of the whole song thin (blocks repeat),
    // so draw again; the last draw stands after a few tries.
    std::vector<Hit> out;
    for (int attempt = 0; attempt < 12; ++attempt) {
        out = OneRhythm(rng, cellWeights, beats, endLong);
        if (static_cast<double>(out.size()) >= minPerBeat * beats) {
            break;
        }
    }
    return out;
}

std::vector<Hit> OneRhythm(Rng& rng, const std::vector<double>& cellWeights, int beats, bool endLong) {
    const int lastFree = endLong && beats >= 3 ? beats - 2 : beats;
    std::vector<Hit> out;
    for (int beat = 0; beat < lastFree;) {
        int cell = Pick(rng, cellWeights);
        if (beat == 0 && (cell == 6 || cell == 7)) {
            cell = 0; // a phrase starts on its downbeat, so the ear (and the chart) finds the one
        }
        if (cell == 8 && beat + 2 > lastFree) {
            cell = 0;
        }
        for (const Hit& h : Cells()[cell]) {
            out.push_back({beat * StepsPerBeat + h.step, h.len});
        }
        beat += cell == 8 ? 2 : 1;
    }
    if (lastFree < beats) {
        out.push_back({lastFree * StepsPerBeat, 2 * StepsPerBeat});
    }
    return out;
}

int NearestChordTone(int degree, int chordRoot) {
    int best = degree;
    int bestDistance = 100;
    for (int octave = -2; octave <= 2; ++octave) {
        for (int third = 0; third < 3; ++third) {
            const int tone = chordRoot + 2 * third + 7 * octave;
            const int distance = std::abs(tone - degree);
            if (distance < bestDistance) {
                best = tone;
                bestDistance = distance;
            }
        }
    }
    return best;
}

std::vector<int> MakeDegrees(Rng& rng, const std::vector<Hit>& rhythm, const std::function<int(int)>& chordAt,
                             int startDegree, int cadence) {
    std::vector<int> out;
    int degree = NearestChordTone(startDegree, chordAt(0));
    int direction = rng.Chance(0.5) ? 1 : -1;
    for (std::size_t i = 0; i < rhythm.size(); ++i) {
        const Hit& h = rhythm[i];
        if (i > 0) {
            int move;
            if (rng.Chance(0.12)) {
                move = rng.Range(3, 5); // an occasional leap gives the line its shape
            } else {
                move = rng.Chance(0.2) ? 0 : rng.Range(1, 2);
            }
            if (rng.Chance(0.3)) {
                direction = -direction;
            }
            degree += direction * move;
            if (degree > 9 || degree < -3) {
                direction = -direction;
                degree += 2 * direction * move;
            }
            degree = std::clamp(degree, -3, 9);
        }
        if (FloorMod(h.step, 8) == 0 || h.len >= 6) {
            degree =
                NearestChordTone(degree, chordAt(h.step)); // strong beats and long notes rest on the chord
        }
        out.push_back(degree);
    }
    if (cadence >= 0 && !out.empty()) {
        const int last = out.back();
        out.back() = std::abs(last - cadence) <= std::abs(last - (cadence + 7)) ? cadence : cadence + 7;
    }
    return out;
}

} // namespace songgen
