#pragma once

#include "tools/songgen/Style.h"

#include <string>
#include <vector>

namespace songgen {

/// Grid steps per beat (sixteenths) and per bar; one chart section is one bar.
inline constexpr int StepsPerBeat = 4;
inline constexpr int StepsPerBar = 16;

/// One note of a line, on the sixteenth grid from the song's start.
struct LineNote {
    int step = 0;          ///< onset, in sixteenths
    int len = 4;           ///< written length, in sixteenths (the score may sound it shorter)
    int degree = 0;        ///< scale degree relative to the key's root (0 = tonic, 7 = its octave)
    double vel = 0.9;      ///< 0..1
    bool autoSing = false; ///< the player's character sings it by itself (no hit needed)
};

/// Any pitched note of the accompaniment.
struct PitchedNote {
    int step = 0, len = 4, pitch = 60;
    double vel = 0.8;
};

/// One drum hit.
struct DrumNote {
    int step = 0;
    const char* drum = "kick";
    double vel = 1;
};

/// A whole song: its grid, the player's line (lead), the opponent's line (counter), the
/// accompaniment and, per bar, who owns the section.
struct Composition {
    const Style* style = nullptr;
    int tempo = 120;
    std::string key;
    int rootPc = 0;         ///< pitch class of the tonic, 0 = C
    std::vector<int> scale; ///< semitone offsets of the seven degrees
    int leadRoot = 72;      ///< MIDI pitch of degree 0 in the lead's octave
    int bars = 0;
    std::string form;          ///< block letters, for people ("IAABBO")
    std::vector<bool> mustHit; ///< per bar: the player owns lane codes 0-3
    std::vector<LineNote> lead, counter;
    std::vector<PitchedNote> bass, chords;
    std::vector<DrumNote> drums;

    double SecondsPerStep() const { return 60.0 / (tempo * StepsPerBeat); }
    double LengthSeconds() const { return bars * StepsPerBar * SecondsPerStep(); }
    /// MIDI pitch of `degree` with the lead's octave as home, moved by `octaves`.
    int Pitch(int degree, int octaves) const;
};

/// What the roster asks of one song's music.
struct SongBrief {
    int styleIndex = 0;
    int tempo = 120;
    double targetSeconds = 90; ///< the length is the nearest whole form to this, within 60-110 s
    double heat = 0;           ///< 0..1, how far into the story: busier melodies later
    bool menuLoop = false;     ///< the calm menu loop: no intro, no outro
    bool gentle = false;       ///< the tutorial: quarters, eighths and long notes only
};

} // namespace songgen
