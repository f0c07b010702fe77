/*
 * Writes the bass, chord and drum notes of a song from its bar plan, one bar of sixteen steps at a
 * time. Accompany turns the bar's index into its first step and hands that to the three part
 * writers, which choose a pattern by the song's style and change it for certain bar kinds. The
 * root, scale and style must be set beforehand. Notes are only appended, so a second call on the
 * same song would double the parts.
 */
#include "tools/songgen/Accompaniment.h"

namespace songgen {
namespace {

// Turns a scale degree into a pitch, rounding the octave down so that the index into the scale
// stays within 0 to 6. Degree 9 gives octave 1 and index 2; degree -1 gives octave -1 and index 6,
// the top scale note one octave lower.
int At(const Composition& song, int base, int degree) {
    const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    return base + 12 * octave + song.scale[degree - 7 * octave];
}

void Bass(Composition& song, int s0, int chord, const BarPlan& bar) {
    const int base = 36 + song.rootPc;
    // Root, third and fifth are two scale degrees apart and may run into the next octave: chord 5
    // takes degrees 5, 7 and 9, where 7 is the scale's first note an octave up.
    const int root = At(song, base, chord % 7);
    const int third = At(song, base, chord % 7 + 2);
    const int fifth = At(song, base, chord % 7 + 4);
    auto add = [&](int step, int len, int pitch, double vel) {
        song.bass.push_back({s0 + step, len, pitch, vel});
    };
    // An 'O' bar holds one root note whatever the style: the full bar in the first bar of its
    // block, half a bar after that.
    if (bar.kind == 'O') {
        add(0, bar.barInBlock == 0 ? 16 : 8, root, 0.9);
        return;
    }
    switch (song.style->bass_) {
    case BassKind::Quarters:
        for (int s = 0; s < 16; s += 4) {
            add(s, 3, root, s == 0 ? 1.0 : 0.8);
        }
        break;
    case BassKind::Octaves:
        for (int s = 0; s < 16; s += 2) {
            add(s, 1, s % 4 == 0 ? root : root + 12, 0.85);
        }
        break;
    case BassKind::Funk: {
        // The three arrays are read side by side, so a new hit needs an entry in each and a higher
        // loop limit. Entry 4, for example, plays the fifth on step 10 for one step.
        const int steps[] = {0, 3, 6, 8, 10, 11, 14};
        const int lens[] = {2, 1, 1, 2, 1, 1, 2};
        const int pitches[] = {root, root + 12, root, root, fifth, root + 12, root};
        for (int i = 0; i < 7; ++i) {
            add(steps[i], lens[i], pitches[i], i == 0 ? 1.0 : 0.75);
        }
        break;
    }
    case BassKind::Sub:
        add(0, 10, root, 1.0);
        add(10, 6, root, 0.8);
        break;
    case BassKind::Eighths:
        for (int s = 0; s < 16; s += 2) {
            add(s, 2, root, s % 8 == 0 ? 1.0 : 0.75);
        }
        break;
    case BassKind::Walk:
        add(0, 3, root, 1.0);
        add(4, 3, third, 0.8);
        add(8, 3, fifth, 0.85);
        // Two semitones above the fifth, not the next scale degree, so this note can lie outside
        // the scale.
        add(12, 3, fifth + 2, 0.8);
        break;
    case BassKind::Lofi:
        add(0, 6, root, 1.0);
        add(6, 2, fifth, 0.7);
        add(8, 6, root, 0.85);
        add(14, 2, third, 0.7);
        break;
    case BassKind::Chip: {
        // Semitones above the root: the octave on the third and sixth notes and seven semitones on
        // the last. Eight notes of two steps fill the bar.
        const int offsets[] = {0, 0, 12, 0, 0, 12, 0, 7};
        for (int i = 0; i < 8; ++i) {
            add(i * 2, 2, root + offsets[i], 0.85);
        }
        break;
    }
    }
}

// Its base lies an octave above that of the bass. The triad is built from alternate scale degrees,
// so the scale decides whether the chord sounds major or minor.
void Chords(Composition& song, int s0, int chord, const BarPlan& bar) {
    const int base = 48 + song.rootPc;
    const int c = chord % 7;
    const int triad[3] = {At(song, base, c), At(song, base, c + 2), At(song, base, c + 4)};
    auto all = [&](int step, int len, double vel) {
        for (int p : triad) {
            song.chords.push_back({s0 + step, len, p, vel});
        }
    };
    ChordKind kind = song.style->chordKind;
    if (bar.kind == 'O' || bar.kind == 'I') {
        // In an 'I' bar Arp and Keys keep their own pattern, while the other kinds are replaced by
        // one held pad chord.
        kind = kind == ChordKind::Arp || kind == ChordKind::Keys ? kind : ChordKind::Pad;
    }
    if (bar.kind == 'O') {
        all(0, bar.barInBlock == 0 ? 16 : 12, 0.7);
        return;
    }
    switch (kind) {
    case ChordKind::Pad:
        all(0, 16, 0.6);
        break;
    case ChordKind::Stabs:
        for (int s : {2, 6, 10, 13}) {
            all(s, 1, 0.75);
        }
        break;
    case ChordKind::Arp: {
        // Six notes run against sixteen steps, so the accents on steps 0, 4, 8 and 12 fall on
        // entries 0, 4, 2 and 0. The next bar starts again from the first entry, cutting the third
        // round short after four notes.
        const int seq[6] = {triad[0], triad[1], triad[2], triad[0] + 12, triad[2], triad[1]};
        for (int s = 0; s < 16; ++s) {
            song.chords.push_back({s0 + s, 1, seq[s % 6], s % 4 == 0 ? 0.75 : 0.55});
        }
        break;
    }
    case ChordKind::Power:
        for (int s = 0; s < 16; s += 2) {
            // Root, seven semitones up and the octave. The triad's third is left out, so the chord
            // is neither major nor minor.
            for (int p : {triad[0], triad[0] + 7, triad[0] + 12}) {
                song.chords.push_back({s0 + s, 2, p, s % 8 == 0 ? 0.8 : 0.6});
            }
        }
        break;
    case ChordKind::Keys: {
        const int seventh = At(song, base, c + 6);
        for (int s : {0, 8}) {
            all(s, 7, s == 0 ? 0.6 : 0.45);
            song.chords.push_back({s0 + s, 7, seventh, s == 0 ? 0.5 : 0.4});
        }
        break;
    }
    case ChordKind::Offbeat:
        for (int s : {2, 6, 10, 14}) {
            all(s, 1, 0.8);
        }
        break;
    }
}

// Scales the style's drum pattern by a level for the bar kind, then lays the accent and the fill
// over it. An 'O' bar has fixed hits of its own and leaves before any of that.
void Drums(Composition& song, int s0, const BarPlan& bar) {
    const DrumBar& d = song.style->drums;
    double level = bar.kind == 'B' ? 1.0 : bar.kind == 'C' ? 0.7 : 0.85;
    auto add = [&](int step, const char* drum, double vel) {
        // A zero in the pattern means no hit, so nothing is stored for it. Louder values are
        // capped at 1.
        if (vel > 0) {
            song.drums.push_back({s0 + step, drum, vel > 1 ? 1 : vel});
        }
    };
    if (bar.kind == 'O') {
        if (bar.barInBlock == 0) {
            add(0, "kick", 1.0);
            add(0, "openhat", 0.8);
            add(8, "kick", 0.8);
            add(12, "snare", 0.7);
        } else {
            add(0, "kick", 1.0);
            add(0, "openhat", 0.9);
        }
        return;
    }
    // The first 'I' bar has just kick and softened hat: a hat of 1.0 comes out as 1.0 * 0.85 *
    // 0.7, about 0.6.
    const bool sparse = bar.kind == 'I' && bar.barInBlock == 0;
    for (int s = 0; s < 16; ++s) {
        add(s, "kick", d.kick[s] * level);
        if (!sparse) {
            add(s, "snare", d.snare[s] * level);
            add(s, "openhat", d.openhat[s] * level);
        }
        add(s, "hat", d.hat[s] * level * (sparse ? 0.7 : 1.0));
    }
    if (bar.kind == 'B' && bar.barInBlock == 0) {
        add(0, "openhat", 0.9);
    }
    // The fourth bar of a block, or the second 'I' bar, leads into what follows with four snare
    // hits rising through 0.45, 0.6, 0.75 and 0.9. They are added to the pattern's own snares.
    const bool fill = bar.barInBlock == 3 || (bar.kind == 'I' && bar.barInBlock == 1);
    if (fill && song.style->name != "lo-fi" && song.style->name != "menu") {
        for (int s = 12; s < 16; ++s) {
            add(s, "snare", 0.45 + 0.15 * (s - 12));
        }
    }
}

} // namespace

void Accompany(Composition& song, const std::vector<BarPlan>& plan) {
    for (std::size_t i = 0; i < plan.size(); ++i) {
        // The patterns are written for steps 0 to 15, so StepsPerBar has to agree with that for
        // bars to meet without gaps or overlap.
        const int s0 = static_cast<int>(i) * StepsPerBar;
        const BarPlan& bar = plan[i];
        // The same test as the sparse bar in Drums: the song opens with chords, kick and hat, and
        // the bass joins a bar later.
        if (!(bar.kind == 'I' && bar.barInBlock == 0)) {
            Bass(song, s0, bar.chord, bar);
        }
        Chords(song, s0, bar.chord, bar);
        Drums(song, s0, bar);
    }
}

} // namespace songgen
