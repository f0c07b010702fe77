#include "tools/songgen/Style.h"

namespace songgen {
namespace {

// 'X' strong, 'x' normal, 'o' ghost, anything else silent; 16 characters a bar.
std::array<double, 16> Steps(const char* text) {
    std::array<double, 16> out{};
    for (int i = 0; i < 16 && text[i] != '\0'; ++i) {
        out[i] = text[i] == 'X' ? 1.0 : text[i] == 'x' ? 0.75 : text[i] == 'o' ? 0.4 : 0.0;
    }
    return out;
}

DrumBar Drums(const char* kick, const char* snare, const char* hat, const char* openhat) {
    return DrumBar{Steps(kick), Steps(snare), Steps(hat), Steps(openhat)};
}

Voice MakeVoice(const char* wave, double attack, double decay, double sustain, double release, double volume,
                double pan, double lowpass = 0, double resonance = 0.707, double vibRate = 0,
                double vibDepth = 0) {
    Voice v;
    v.wave = wave;
    v.attack = attack;
    v.decay = decay;
    v.sustain = sustain;
    v.release = release;
    v.volume = volume;
    v.pan = pan;
    v.lowpass = lowpass;
    v.resonance = resonance;
    v.vibratoRate = vibRate;
    v.vibratoDepth = vibDepth;
    return v;
}

std::vector<Style> Build() {
    std::vector<Style> all;
    // Cell weights: Q, EE, ESS, SSE, DS, SSSS, offbeat E, rest, half.
    Style chip;
    chip.name = "chiptune";
    chip.tempoMin = 140;
    chip.tempoMax = 176;
    chip.lead = MakeVoice("square", 0.005, 0.08, 0.55, 0.06, 0.22, 0.15, 0, 0.707, 6, 0.08);
    chip.counter = MakeVoice("square", 0.005, 0.1, 0.5, 0.05, 0.18, -0.25, 3200);
    chip.bass = MakeVoice("triangle", 0.005, 0.05, 0.9, 0.04, 0.5, 0);
    chip.chords = MakeVoice("square", 0.003, 0.06, 0.3, 0.03, 0.07, 0.1, 2500);
    chip.bass_ = BassKind::Chip;
    chip.chordKind = ChordKind::Arp;
    chip.drums = Drums("X.......X.x.....", "....X.......X...", "x.x.x.x.x.x.x.x.", "................");
    chip.cellWeights = {3, 4, 2, 2, 2, 1, 1, 1, 1.5};
    chip.staccato = 0.8;
    all.push_back(chip);

    Style pop;
    pop.name = "synth-pop";
    pop.tempoMin = 100;
    pop.tempoMax = 124;
    pop.lead = MakeVoice("saw", 0.01, 0.2, 0.6, 0.15, 0.2, 0.1, 3500, 1.2, 5, 0.1);
    pop.counter = MakeVoice("triangle", 0.01, 0.15, 0.6, 0.15, 0.3, -0.3);
    pop.bass = MakeVoice("saw", 0.005, 0.12, 0.6, 0.08, 0.32, 0, 900, 1.5);
    pop.chords = MakeVoice("saw", 0.25, 0.4, 0.7, 0.6, 0.07, 0, 1800);
    pop.bass_ = BassKind::Eighths;
    pop.chordKind = ChordKind::Pad;
    pop.drums = Drums("X.......X.......", "....X.......X...", "x.x.x.x.x.x.x.x.", "..............o.");
    pop.cellWeights = {4, 4, 2, 1.5, 2, 0.5, 1, 1, 2};
    pop.staccato = 0.9;
    all.push_back(pop);

    Style funk;
    funk.name = "funk";
    funk.tempoMin = 96;
    funk.tempoMax = 116;
    funk.lead = MakeVoice("square", 0.005, 0.15, 0.5, 0.08, 0.18, 0.2, 2800, 1.4);
    funk.counter = MakeVoice("saw", 0.005, 0.12, 0.4, 0.08, 0.16, -0.3, 2000, 2.0);
    funk.bass = MakeVoice("saw", 0.003, 0.1, 0.5, 0.05, 0.36, 0, 1100, 2.5);
    funk.chords = MakeVoice("square", 0.003, 0.08, 0.2, 0.05, 0.08, 0.25, 2400, 1.5);
    funk.bass_ = BassKind::Funk;
    funk.chordKind = ChordKind::Stabs;
    funk.drums = Drums("X.....x...X.....", "....X..o....X..o", "xoxoxoxoxoxoxoxo", "................");
    funk.cellWeights = {2, 3, 3, 3, 2.5, 1.5, 2, 1, 1};
    funk.staccato = 0.6;
    all.push_back(funk);

    Style dnb;
    dnb.name = "drum and bass";
    dnb.tempoMin = 164;
    dnb.tempoMax = 184;
    dnb.minorKeys = true;
    dnb.lead = MakeVoice("saw", 0.02, 0.3, 0.5, 0.3, 0.16, 0.15, 3000, 1.1, 5, 0.12);
    dnb.counter = MakeVoice("triangle", 0.02, 0.2, 0.6, 0.3, 0.28, -0.25);
    dnb.bass = MakeVoice("sine", 0.01, 0.2, 0.9, 0.15, 0.55, 0);
    dnb.chords = MakeVoice("saw", 0.4, 0.5, 0.7, 0.8, 0.06, 0, 1400);
    dnb.bass_ = BassKind::Sub;
    dnb.chordKind = ChordKind::Pad;
    dnb.drums = Drums("X.........X.....", "....X..o.o..X...", "x.xxx.x.x.xxx.x.", "................");
    dnb.cellWeights = {3, 4, 1, 1, 2, 0.3, 1.5, 1, 3};
    dnb.staccato = 0.9;
    dnb.loud = true;
    all.push_back(dnb);

    Style rock;
    rock.name = "rock";
    rock.tempoMin = 112;
    rock.tempoMax = 150;
    rock.lead = MakeVoice("saw", 0.005, 0.2, 0.7, 0.12, 0.18, 0.2, 2600, 1.8, 6, 0.15);
    rock.counter = MakeVoice("square", 0.005, 0.2, 0.6, 0.1, 0.16, -0.3, 2200, 1.2);
    rock.bass = MakeVoice("saw", 0.005, 0.1, 0.7, 0.06, 0.34, 0, 800, 1.2);
    rock.chords = MakeVoice("saw", 0.005, 0.15, 0.6, 0.08, 0.09, 0, 1500, 1.6);
    rock.bass_ = BassKind::Eighths;
    rock.chordKind = ChordKind::Power;
    rock.drums = Drums("X.....x.X.x.....", "....X.......X...", "x.x.x.x.x.x.x.x.", "X...............");
    rock.cellWeights = {4, 4, 2, 1.5, 2.5, 0.5, 1, 1, 2};
    rock.staccato = 0.95;
    rock.loud = true;
    all.push_back(rock);

    Style lofi;
    lofi.name = "lo-fi";
    lofi.tempoMin = 72;
    lofi.tempoMax = 90;
    lofi.lead = MakeVoice("triangle", 0.02, 0.3, 0.6, 0.3, 0.32, 0.1, 0, 0.707, 4.5, 0.12);
    lofi.counter = MakeVoice("sine", 0.03, 0.3, 0.6, 0.4, 0.3, -0.25);
    lofi.bass = MakeVoice("sine", 0.01, 0.3, 0.8, 0.2, 0.5, 0);
    lofi.chords = MakeVoice("triangle", 0.05, 0.8, 0.4, 0.8, 0.12, 0, 1200);
    lofi.bass_ = BassKind::Lofi;
    lofi.chordKind = ChordKind::Keys;
    lofi.drums = Drums("X.........X.....", "....x.......x...", "o.x.o.x.o.x.o.x.", "................");
    lofi.drumVolume = 0.45;
    lofi.cellWeights = {2, 3, 3, 3, 3, 1.5, 1.5, 1.5, 2};
    lofi.staccato = 0.9;
    all.push_back(lofi);

    Style ska;
    ska.name = "ska";
    ska.tempoMin = 132;
    ska.tempoMax = 160;
    ska.lead = MakeVoice("square", 0.01, 0.15, 0.6, 0.1, 0.17, 0.2, 3000, 1.0, 5.5, 0.08);
    ska.counter = MakeVoice("saw", 0.01, 0.15, 0.5, 0.1, 0.15, -0.3, 2500);
    ska.bass = MakeVoice("triangle", 0.005, 0.15, 0.7, 0.08, 0.5, 0);
    ska.chords = MakeVoice("square", 0.002, 0.06, 0.15, 0.04, 0.09, 0.15, 3000);
    ska.bass_ = BassKind::Walk;
    ska.chordKind = ChordKind::Offbeat;
    ska.drums = Drums("X.......X.......", "........X.......", "x.x.x.x.x.x.x.x.", "..o...o...o...o.");
    ska.cellWeights = {3, 4, 2, 2, 2, 0.5, 2, 1, 1.5};
    ska.staccato = 0.7;
    all.push_back(ska);

    Style disco;
    disco.name = "disco";
    disco.tempoMin = 112;
    disco.tempoMax = 126;
    disco.lead = MakeVoice("saw", 0.01, 0.2, 0.6, 0.15, 0.17, 0.15, 4200, 1.0, 5.5, 0.1);
    disco.counter = MakeVoice("square", 0.01, 0.15, 0.5, 0.1, 0.15, -0.3, 2600);
    disco.bass = MakeVoice("saw", 0.004, 0.1, 0.5, 0.05, 0.34, 0, 1000, 1.8);
    disco.chords = MakeVoice("saw", 0.15, 0.3, 0.7, 0.4, 0.07, 0, 2200);
    disco.bass_ = BassKind::Octaves;
    disco.chordKind = ChordKind::Pad;
    disco.drums = Drums("X...X...X...X...", "....X.......X...", "x...x...x...x...", "..x...x...x...x.");
    disco.cellWeights = {3, 4, 2, 2, 2, 1, 1.5, 1, 1.5};
    disco.staccato = 0.85;
    all.push_back(disco);
    return all;
}

} // namespace

const std::vector<Style>& Styles() {
    static const std::vector<Style> styles = Build();
    return styles;
}

const Style& MenuStyle() {
    static const Style menu = [] {
        Style s = Styles()[5];
        s.name = "menu";
        s.drums = Drums("X.........x.....", "....o.......o...", "o...o...o...o...", "................");
        s.drumVolume = 0.3;
        s.cellWeights = {4, 2, 0.5, 0.5, 2, 0, 1, 2, 3};
        return s;
    }();
    return menu;
}

} // namespace songgen
