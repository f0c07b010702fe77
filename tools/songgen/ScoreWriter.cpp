/*
 * Turns a finished Composition into the text of a score file, built by appending JSON pieces to a
 * string. WriteScore sets the order: header, four instruments, then five tracks. The melody lines
 * still hold scale degrees and get their pitch from the song here, while bass and chords arrive
 * with pitches. Times are counted in steps in the composition and written in beats.
 */
#include "tools/songgen/ScoreWriter.h"

#include "tools/songgen/Format.h"

#include <algorithm>

namespace songgen {
namespace {

std::string VoiceJson(const Voice& v) {
    std::string s = "{\"wave\": " + Quote(v.wave) + ", \"attack\": " + Num(v.attack, 3) +
                    ", \"decay\": " + Num(v.decay, 3) + ", \"sustain\": " + Num(v.sustain, 3) +
                    ", \"release\": " + Num(v.release, 3) + ", \"volume\": " + Num(v.volume, 3) +
                    ", \"pan\": " + Num(v.pan, 3);
    // Zero means no filter, so both keys are left out; a resonance without a lowpass is dropped.
    if (v.lowpass > 0) {
        s += ", \"lowpass\": " + Num(v.lowpass, 0) + ", \"resonance\": " + Num(v.resonance, 3);
    }
    if (v.vibratoRate > 0) {
        s += ", \"vibrato\": {\"rate\": " + Num(v.vibratoRate, 2) + ", \"depth\": " + Num(v.vibratoDepth, 3) +
             "}";
    }
    return s + "}";
}

// A bar has 16 steps and 4 beats, so step 6 becomes beat 1.5.
std::string Beats(int steps) {
    return Num(steps / static_cast<double>(StepsPerBeat), 2);
}

std::string NoteJson(int step, double lengthBeats, int pitch, double vel) {
    return "[" + Beats(step) + ", " + Num(lengthBeats, 3) + ", " + std::to_string(pitch) + ", " +
           Num(vel, 2) + "]";
}

std::string LineTrack(const Composition& song, const char* instrument, const std::vector<LineNote>& line,
                      int octaves) {
    std::string s = "{\"instrument\": " + Quote(instrument) + ", \"notes\": [";
    for (std::size_t i = 0; i < line.size(); ++i) {
        const LineNote& n = line[i];
        // Long notes are sung through (they are holds in the charts); short ones get the style's touch.
        const double sounding = n.len >= 6 ? n.len * 0.95 : n.len * song.style->staccato;
        // The floor keeps clipped notes audible: one step at staccato 0.3 would last 0.075 beats
        // and is written as 0.1.
        s += (i ? ", " : "") +
             NoteJson(n.step, std::max(0.1, sounding / StepsPerBeat), song.Pitch(n.degree, octaves), n.vel);
    }
    return s + "]}";
}

std::string PitchedTrack(const char* instrument, const std::vector<PitchedNote>& notes) {
    std::string s = "{\"instrument\": " + Quote(instrument) + ", \"notes\": [";
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const PitchedNote& n = notes[i];
        s += (i ? ", " : "") + NoteJson(n.step, std::max(0.1, n.len * 0.9 / StepsPerBeat), n.pitch, n.vel);
    }
    return s + "]}";
}

} // namespace

std::string WriteScore(const Composition& song) {
    const Style& st = *song.style;
    std::string s = "{\"tempo\": " + std::to_string(song.tempo) + ", \"key\": " + Quote(song.key) +
                    ", \"style\": " + Quote(st.name) + ", \"form\": " + Quote(song.form) +
                    ", \"lengthBeats\": " + std::to_string(song.bars * 4) + ", \"volume\": 0.8,\n";
    s += "\"instruments\": {\n";
    // These four names must match the instrument names given to the tracks below.
    s += "\"lead\": " + VoiceJson(st.lead) + ",\n";
    s += "\"counter\": " + VoiceJson(st.counter) + ",\n";
    s += "\"bass\": " + VoiceJson(st.bass) + ",\n";
    s += "\"chords\": " + VoiceJson(st.chords) + "},\n";
    s += "\"tracks\": [\n";
    s += LineTrack(song, "lead", song.lead, 0) + ",\n";
    s += LineTrack(song, "counter", song.counter, -1) + ",\n";
    s += PitchedTrack("bass", song.bass) + ",\n";
    s += PitchedTrack("chords", song.chords) + ",\n";
    s += "{\"drums\": true, \"volume\": " + Num(st.drumVolume, 2) + ", \"pan\": 0, \"notes\": [";
    for (std::size_t i = 0; i < song.drums.size(); ++i) {
        const DrumNote& d = song.drums[i];
        // Drum notes carry a drum name where pitched notes have length and pitch. The std::string
        // is needed because two character pointers cannot be added.
        s += (i ? ", " : "") + std::string("[") + Beats(d.step) + ", " + Quote(d.drum) + ", " +
             Num(d.vel, 2) + "]";
    }
    // Closes the drum notes and their track, then the track list and the document.
    s += "]}\n]}\n";
    return s;
}

} // namespace songgen
