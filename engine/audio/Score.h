#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The oscillator an instrument plays.
enum class Waveform { Sine, Square, Saw, Triangle, Noise };
/// The synthesized drums.
enum class Drum { Kick, Snare, Hat, OpenHat };

/// A synthesizer voice: an oscillator, an ADSR envelope (seconds, sustain 0..1), a level,
/// a pan (-1..1), an optional resonant lowpass (cutoff Hz, 0 = off) and vibrato (Hz, semitones).
struct Instrument {
    std::string name;
    Waveform wave = Waveform::Sine;
    float attack = 0.01f, decay = 0.1f, sustain = 0.7f, release = 0.1f;
    float volume = 0.5f, pan = 0;
    float lowpass = 0, resonance = 0.707f;
    float vibratoRate = 0, vibratoDepth = 0;
};

struct ScoreNote {
    double beat = 0;   ///< start, in beats from the song's start
    double length = 1; ///< held for this many beats (the release comes after)
    int pitch = 60;    ///< MIDI note number (60 = C4 = 261.63 Hz)
    float velocity = 1;
};

struct DrumHit {
    double beat = 0;
    Drum drum = Drum::Kick;
    float velocity = 1;
};

/// One line of the score: notes on one instrument, or drum hits (instrument -1).
struct ScoreTrack {
    int instrument = -1;
    float volume = 1, pan = 0; ///< drum tracks only; melodic tracks use their instrument's
    std::vector<ScoreNote> notes;
    std::vector<DrumHit> hits;
};

/// A song for the synthesizer; the file format is described in engine/audio/README.md.
struct Score {
    double tempo = 120;     ///< beats per minute
    std::string key;        ///< for people and tools ("A minor"); pitches are absolute
    double lengthBeats = 0; ///< the clip is exactly this long; notes at or past it are dropped
    float volume = 0.8f;    ///< master level
    std::vector<Instrument> instruments;
    std::vector<ScoreTrack> tracks;

    double SecondsPerBeat() const { return 60.0 / tempo; }
};

/// Reads a score from JSON text. `source` names it in errors ("songs/a.json: tracks[1].notes[3]:
/// pitch 'H4' is not a note name"). Returns the error, or empty on success.
std::string ParseScore(std::string_view text, std::string_view source, Score& out);
/// Reads a score file. Returns the error (naming the file), or empty on success.
std::string LoadScoreFile(const std::string& path, Score& out);

/// MIDI number of a note name such as "C4", "F#3", "Bb-1"; -1 when it is not one.
int ParseNoteName(std::string_view name);

} // namespace engine
