/*
 * Writes a whole song from a brief: it draws a key, a mode and three chord progressions, composes
 * one four-bar block each for verse, chorus and bridge, then lays copies of them along a string of
 * block letters. Blocks count steps from their own start, and Compose shifts them into place.
 * Lead, counter-line and bar ownership are finished before Accompany gets the song. Random choices
 * share one Rng, so adding or reordering a draw changes those after it.
 */
#include "tools/songgen/Composer.h"

#include "tools/songgen/Accompaniment.h"
#include "tools/songgen/Melody.h"

#include <algorithm>
#include <cmath>

namespace songgen {
namespace {

// The scale needs seven entries, semitones above the root, because Pitch divides by 7.
// Progressions hold zero-based scale degrees and need four entries, as bars 0 to 3 index them.
struct Mode {
    const char* name;
    std::vector<int> scale;
    std::vector<std::vector<int>> progressions; ///< chord root degrees, one per bar of a block
};

// Compose picks from this list by number, so the order must stay: 0 major, 1 minor, 2 dorian, 3
// mixolydian.
const std::vector<Mode>& Modes() {
    static const std::vector<Mode> modes = {
        {"major",
         {0, 2, 4, 5, 7, 9, 11},
         {{0, 4, 5, 3}, {0, 5, 3, 4}, {3, 0, 4, 5}, {5, 3, 0, 4}, {0, 3, 4, 3}, {0, 3, 5, 4}}},
        {"minor",
         {0, 2, 3, 5, 7, 8, 10},
         {{0, 5, 2, 6}, {0, 3, 6, 2}, {0, 6, 5, 6}, {0, 3, 4, 0}, {5, 6, 0, 0}, {0, 5, 3, 4}}},
        {"dorian", {0, 2, 3, 5, 7, 9, 10}, {{0, 3, 0, 3}, {0, 6, 3, 0}, {0, 1, 6, 3}, {0, 3, 6, 4}}},
        {"mixolydian", {0, 2, 4, 5, 7, 9, 10}, {{0, 6, 3, 0}, {0, 3, 6, 4}, {6, 3, 0, 0}, {0, 4, 6, 3}}},
    };
    return modes;
}

const char* const PitchNames[12] = {"C", "Db", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};

// A 4-bar block: both lines relative to the block's first step, and who owns each bar.
struct Block {
    std::vector<LineNote> lead, counter;
    std::array<bool, 4> mustHit{};
};

// Only notes on steps 0 and 8 of a bar are pulled to the chord; the rest keep their degree.
int AdjustToChord(int degree, int step, int chordRoot) {
    return step % 8 == 0 ? NearestChordTone(degree, chordRoot) : degree;
}

std::vector<LineNote> Place(const std::vector<Hit>& rhythm, const std::vector<int>& degrees, int offset,
                            double vel) {
    std::vector<LineNote> out;
    for (std::size_t i = 0; i < rhythm.size(); ++i) {
        out.push_back({offset + rhythm[i].step, rhythm[i].len, degrees[i], vel, false});
    }
    return out;
}

void Append(std::vector<LineNote>& to, const std::vector<LineNote>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

// Verse: the opponent calls, the player answers with the same rhythm and a closing cadence.
Block Verse(Rng& rng, const std::vector<double>& cells, double density, const std::vector<int>& prog) {
    Block b;
    // Gives the chord root under a phrase step, where base is the bar the phrase starts in: base 2
    // and step 20 give prog[3].
    const auto chord = [&](int base) {
        return [&prog, base](int step) { return prog[(base + step / 16) % 4]; };
    };
    if (rng.Chance(0.65)) {
        const auto rhythm = MakeRhythm(rng, cells, 8, rng.Chance(0.6), density);
        const auto call = MakeDegrees(rng, rhythm, chord(0), rng.Range(0, 4), -1);
        auto answer = MakeDegrees(rng, rhythm, chord(2), call[0], 0);
        // The answer's first bar repeats the call's, fitted to the third bar's chord; only its
        // second bar keeps the degrees made above. Stopping at step 16 relies on the rhythm being
        // in time order.
        for (std::size_t i = 0; i < rhythm.size() && rhythm[i].step < 16; ++i) {
            answer[i] = AdjustToChord(call[i], rhythm[i].step, prog[2]);
        }
        b.counter = Place(rhythm, call, 0, 0.85);
        b.lead = Place(rhythm, answer, 32, 0.9);
        b.mustHit = {false, false, true, true};
    } else {
        // The other shape trades single bars: call, open, the call again over the third chord,
        // close.
        const auto rhythm = MakeRhythm(rng, cells, 4, rng.Chance(0.5), density);
        const auto call = MakeDegrees(rng, rhythm, chord(0), rng.Range(0, 4), -1);
        const auto open = MakeDegrees(rng, rhythm, chord(1), call[0], 4);
        const auto close = MakeDegrees(rng, rhythm, chord(3), call[0], 0);
        std::vector<int> again;
        for (std::size_t i = 0; i < rhythm.size(); ++i) {
            again.push_back(AdjustToChord(call[i], rhythm[i].step, prog[2]));
        }
        b.counter = Place(rhythm, call, 0, 0.85);
        Append(b.counter, Place(rhythm, again, 32, 0.85));
        b.lead = Place(rhythm, open, 16, 0.9);
        Append(b.lead, Place(rhythm, close, 48, 0.9));
        b.mustHit = {false, true, false, true};
    }
    return b;
}

// Chorus (sung by `main`) or bridge: a one-bar motif stated, sequenced, restated and closed on a
// long note; the other line echoes the motif's end in the fourth beat of the first three bars.
Block Motif(Rng& rng, const std::vector<double>& cells, double density, const std::vector<int>& prog,
            int cadence, bool playerSings) {
    Block b;
    const auto rhythm = MakeRhythm(rng, cells, 3, false, density);
    const auto motif = MakeDegrees(
        rng, rhythm, [&](int) { return prog[0]; }, rng.Range(2, 5), -1);
    const int shifts[] = {1, 2, -1, 3};
    const int shift = shifts[rng.Range(0, 3)];
    std::vector<LineNote> main, echo;
    for (int bar = 0; bar < 4; ++bar) {
        std::vector<int> degrees;
        for (std::size_t i = 0; i < rhythm.size(); ++i) {
            degrees.push_back(AdjustToChord(motif[i] + (bar == 1 ? shift : 0), rhythm[i].step, prog[bar]));
        }
        if (bar < 3) {
            Append(main, Place(rhythm, degrees, bar * 16, 0.95));
            // A one-note motif echoes that note twice. The rhythm must hold at least one note, or
            // back() is undefined.
            const int a = degrees.size() > 1 ? degrees[degrees.size() - 2] : degrees.back();
            echo.push_back({bar * 16 + 12, 2, a, 0.8, false});
            echo.push_back({bar * 16 + 14, 2, degrees.back(), 0.8, false});
        } else {
            int last = 0;
            for (std::size_t i = 0; i < rhythm.size() && rhythm[i].step < 8; ++i) {
                main.push_back({bar * 16 + rhythm[i].step, rhythm[i].len, degrees[i], 0.95, false});
                last = degrees[i];
            }
            // Closes on the cadence in whichever octave lies nearer the last note: with cadence 0,
            // a last degree of 5 is 5 away from 0 but 2 from 7, so it ends on 7.
            const int end = std::abs(last - cadence) <= std::abs(last - cadence - 7) ? cadence : cadence + 7;
            main.push_back({bar * 16 + 8, 8, end, 0.95, false});
        }
    }
    if (playerSings) {
        b.lead = main;
        b.counter = echo;
    } else {
        b.lead = echo;
        b.counter = main;
    }
    b.mustHit.fill(playerSings);
    return b;
}

std::vector<double> Cells(const SongBrief& brief, const Style& style) {
    if (brief.gentle) {
        return {5, 3, 0, 0, 1, 0, 0.5, 1, 3};
    }
    // A copy, so the shared style keeps its weights. Heat 0 scales entries 2, 3 and 5 by 0.6 and
    // entry 7 by 1.3; heat 1 gives 1.5 and 0.7.
    std::vector<double> w = style.cellWeights;
    const double busy = 0.6 + 0.9 * brief.heat;
    w[2] *= busy;
    w[3] *= busy;
    w[5] *= busy;
    w[7] *= 1.3 - 0.6 * brief.heat;
    return w;
}

int BlockCount(const SongBrief& brief) {
    const double barSeconds = 4 * 60.0 / brief.tempo;
    if (brief.menuLoop) {
        return 4;
    }
    // Keeps the song between 60 and 110 seconds; the 4 taken off is the intro and outro, two bars
    // each. At tempo 120 a bar lasts 2 s, so lo is 7 and hi is 12, and a 90 s target gives 10
    // blocks, or 44 bars.
    const int lo = static_cast<int>(std::ceil((60.0 / barSeconds - 4) / 4));
    const int hi = static_cast<int>(std::floor((110.0 / barSeconds - 4) / 4));
    const int want = static_cast<int>(std::lround((brief.targetSeconds / barSeconds - 4) / 4));
    return std::clamp(want, lo, hi);
}

} // namespace

int Composition::Pitch(int degree, int octaves) const {
    // Division rounded down, since plain integer division would put degree -1 in octave 0 and
    // index the scale below zero. Here -1 gives octave -1 and scale[6], the note just under the
    // root, while -7 gives octave -1 and scale[0].
    const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    return leadRoot + 12 * (octave + octaves) + scale[degree - 7 * octave];
}

Composition Compose(const SongBrief& brief, Rng& rng) {
    Composition c;
    c.style = brief.menuLoop ? &MenuStyle() : &Styles()[brief.styleIndex];
    c.tempo = brief.tempo;
    c.rootPc = rng.Range(0, 11);
    // Drawn even when major is forced below, so forcing it does not shift the later draws.
    const double m = rng.Unit();
    // The limits are cumulative: an m of 0.8 gives dorian in a minor-key style and mixolydian in
    // another.
    const int modeIndex = c.style->minorKeys ? (m < 0.7 ? 1 : 2)
                                             : (m < 0.5    ? 0
                                                : m < 0.75 ? 1
                                                : m < 0.9  ? 3
                                                           : 2);
    const Mode& mode = Modes()[brief.gentle || brief.menuLoop ? 0 : modeIndex];
    c.scale = mode.scale;
    c.key = std::string(PitchNames[c.rootPc]) + " " + mode.name;
    // Keeps the root within 66 to 77: F (5) goes up to 77, F# (6) stays at 66.
    c.leadRoot = 60 + c.rootPc < 66 ? 72 + c.rootPc : 60 + c.rootPc;

    const auto& progs = mode.progressions;
    const std::vector<int> progA = progs[rng.Range(0, static_cast<int>(progs.size()) - 1)];
    const std::vector<int> progB = progs[rng.Range(0, static_cast<int>(progs.size()) - 1)];
    const std::vector<int> progC = progs[rng.Range(0, static_cast<int>(progs.size()) - 1)];
    const std::vector<double> cells = Cells(brief, *c.style);
    // Notes a beat a phrase needs: the tutorial stays gentle, the menu calm, the story gets busier.
    const double density = brief.gentle || brief.menuLoop ? 0.9 : 1.5 + 0.4 * brief.heat;
    const Block verse = Verse(rng, cells, density, progA);
    const Block chorus = Motif(rng, cells, density, progB, 0, true);
    const Block bridge = Motif(rng, cells, density, progC, 4, false);

    const int blocks = BlockCount(brief);
    std::string form = brief.menuLoop ? "" : "I";
    const char* cycle = "ACBB";
    for (int i = 0; i < blocks; ++i) {
        form += i < 4 ? "AABB"[i] : cycle[(i - 4) % 4];
    }
    if (!brief.menuLoop) {
        // The last block is always a chorus, whatever the cycle reached: 10 blocks give
        // AABBACBBAC, which becomes IAABBACBBABO. Without a block this would overwrite the intro's
        // letter.
        form.back() = 'B';
        form += 'O';
    }
    c.form = form;

    std::vector<BarPlan> plan;
    for (char kind : form) {
        const int first = static_cast<int>(plan.size());
        const int step0 = first * StepsPerBar;
        const std::vector<int>& prog = kind == 'B' ? progB : kind == 'C' ? progC : progA;
        // Intro and outro take two bars and other blocks four; BarKinds in Charter.cpp counts the
        // same way, so the lengths must change together. Each bar adds one entry to both plan and
        // mustHit.
        if (kind == 'I' || kind == 'O') {
            for (int bar = 0; bar < 2; ++bar) {
                plan.push_back({kind, bar, kind == 'I' ? prog[bar] : 0});
                c.mustHit.push_back(true);
            }
            if (kind == 'O') {
                c.lead.push_back({step0, 12, 0, 0.95, false});
                c.lead.push_back({step0 + 16, 4, 7, 0.9, true});
            }
            continue;
        }
        const Block& block = kind == 'A' ? verse : kind == 'B' ? chorus : bridge;
        for (int bar = 0; bar < 4; ++bar) {
            plan.push_back({kind, bar, prog[bar]});
            c.mustHit.push_back(block.mustHit[bar]);
        }
        // Taken by value, because the same block is placed again later and its steps must stay
        // relative.
        for (LineNote n : block.lead) {
            n.step += step0;
            c.lead.push_back(n);
        }
        for (LineNote n : block.counter) {
            n.step += step0;
            c.counter.push_back(n);
        }
    }
    c.bars = static_cast<int>(plan.size());
    Accompany(c, plan);
    return c;
}

} // namespace songgen
