#pragma once

#include <array>
#include <string>
#include <vector>

namespace songgen {

/// How the accompaniment of one bar is played.
enum class BassKind { Quarters, Octaves, Funk, Sub, Eighths, Walk, Lofi, Chip };
enum class ChordKind { Pad, Stabs, Arp, Power, Keys, Offbeat };

/// One synthesizer voice as written into a score file.
struct Voice {
    std::string wave = "sine";
    double attack = 0.01, decay = 0.1, sustain = 0.7, release = 0.1;
    double volume = 0.5, pan = 0;
    double lowpass = 0, resonance = 0.707;
    double vibratoRate = 0, vibratoDepth = 0;
};

/// A one-bar drum pattern on the 16-step grid: velocity per step (0 = no hit).
struct DrumBar {
    std::array<double, 16> kick{}, snare{}, hat{}, openhat{};
};

/// A musical style: tempo range, timbres, accompaniment and how busy the melody is.
struct Style {
    std::string name;
    int tempoMin = 100, tempoMax = 120;
    bool minorKeys = false; ///< prefers minor modes
    Voice lead, counter, bass, chords;
    BassKind bass_ = BassKind::Quarters;
    ChordKind chordKind = ChordKind::Pad;
    DrumBar drums;
    double drumVolume = 0.6;
    /// Weights of the melody's one-beat rhythm cells, in the order of Composer's cell table.
    std::vector<double> cellWeights;
    double staccato = 1.0; ///< fraction of a melody note's time that it sounds
    bool loud = false;     ///< the opponent shakes the stage
};

/// The styles of a styles file and its menu loop.
struct StyleBook {
    std::vector<Style> styles;
    Style menu;
};
/// Reads a styles file (the form of data/styles.json); throws std::runtime_error naming the file
/// and the field when it cannot be read as one.
StyleBook LoadStyles(const std::string& file);

/// The file the styles are read from: data/styles.json beside the generator's sources.
std::string StylesFile();

/// The styles of the roster, by index, read from StylesFile() on first use; a file that cannot be
/// read as styles throws std::runtime_error naming the file and the field.
const std::vector<Style>& Styles();

/// The calm style of the menu loop (one of Styles() with its own groove), from the same file.
const Style& MenuStyle();

} // namespace songgen
