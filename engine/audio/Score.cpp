/*
 * Turns the JSON text of a song into a Score, checking numbers against their ranges on the way.
 * ParseScore reads the top-level fields first, then the instruments, then the tracks, because a
 * track finds its instrument by name and drops events past the song's length. The Readers made
 * during one parse share one error string: the first problem stays, and later number reads do
 * nothing. When an error is reported, the Score goes back to its defaults.
 */
#include "engine/audio/Score.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace engine {
namespace {

using nlohmann::json;

// Reads optional fields of one JSON object, recording the first problem with its path.
class Reader {
public:
    Reader(std::string& error_, std::string where_) : error(error_), where(std::move(where_)) {}
    // One element of a list ("<list>[<index>]"): a song has thousands of notes, so the path is
    // spelled out only for a problem.
    Reader(std::string& error_, const std::string& list_, std::size_t index_)
        : error(error_), list(&list_), index(index_) {}

    template <class T> void Number(const json& obj, const char* key, T& out, double min, double max) {
        // contains comes first because indexing a const object by a missing key is undefined in
        // nlohmann::json. An absent field leaves `out` at its default.
        if (error.empty() && obj.contains(key)) {
            Number(&obj[key], key, out, min, max);
        }
    }
    // `v` is the field named `key` (null when absent: nothing is read).
    template <class T> void Number(const json* v, const char* key, T& out, double min, double max) {
        if (!error.empty() || v == nullptr) {
            return;
        }
        // Both limits are allowed. The test is done in double before the cast, so the cast stays
        // in range; an integer target drops the fraction, so a `times` of 2.9 becomes 2.
        if (!v->is_number() || v->get<double>() < min || v->get<double>() > max) {
            Fail(std::string(key) + " must be a number from " + Format(min) + " to " + Format(max));
            return;
        }
        out = T(v->get<double>());
    }
    void Fail(const std::string& what) {
        // Keeps the first message, so a caller may carry on after a failure without hiding its
        // cause.
        if (error.empty()) {
            error = (list ? *list + "[" + std::to_string(index) + "]" : where) + ": " + what;
        }
    }
    bool Ok() const { return error.empty(); }

private:
    static std::string Format(double v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }
    std::string& error;
    std::string where;
    // Points at the caller's string, which must outlive the reader; null means the place is in
    // `where`.
    const std::string* list = nullptr;
    std::size_t index = 0;
};

// Names match exactly, in lower case; `out` keeps its value when none does.
bool ParseWave(const std::string& name, Waveform& out) {
    static const std::pair<const char*, Waveform> names[] = {{"sine", Waveform::Sine},
                                                             {"square", Waveform::Square},
                                                             {"saw", Waveform::Saw},
                                                             {"triangle", Waveform::Triangle},
                                                             {"noise", Waveform::Noise}};
    for (const auto& [n, w] : names) {
        if (name == n) {
            out = w;
            return true;
        }
    }
    return false;
}

bool ParseDrum(const std::string& name, Drum& out) {
    static const std::pair<const char*, Drum> names[] = {
        {"kick", Drum::Kick}, {"snare", Drum::Snare}, {"hat", Drum::Hat}, {"openhat", Drum::OpenHat}};
    for (const auto& [n, d] : names) {
        if (name == n) {
            out = d;
            return true;
        }
    }
    return false;
}

void ParseInstrument(const json& def, Instrument& inst, Reader& r) {
    if (!def.is_object()) {
        r.Fail("must be an object");
        return;
    }
    // The type is tested first because get<std::string>() throws on anything but a string. After a
    // bad wave the number reads below do nothing, since the shared error is set.
    if (def.contains("wave") &&
        (!def["wave"].is_string() || !ParseWave(def["wave"].get<std::string>(), inst.wave))) {
        r.Fail("wave must be one of sine, square, saw, triangle, noise");
    }
    r.Number(def, "attack", inst.attack, 0, 10);
    r.Number(def, "decay", inst.decay, 0, 10);
    r.Number(def, "sustain", inst.sustain, 0, 1);
    r.Number(def, "release", inst.release, 0, 10);
    r.Number(def, "volume", inst.volume, 0, 1);
    r.Number(def, "pan", inst.pan, -1, 1);
    r.Number(def, "lowpass", inst.lowpass, 0, 20000);
    r.Number(def, "resonance", inst.resonance, 0.1, 10);
    if (def.contains("vibrato")) {
        const json& v = def["vibrato"];
        if (!v.is_object()) {
            r.Fail("vibrato must be an object with rate and depth");
            return;
        }
        r.Number(v, "rate", inst.vibratoRate, 0, 20);
        r.Number(v, "depth", inst.vibratoDepth, 0, 2);
    }
}

// A note is {"beat", "length", "pitch", "velocity"} or [beat, length, pitch, velocity?];
// a drum hit is {"beat", "drum", "velocity"} or [beat, drum, velocity?]. Fields are read where
// they stand, by name or by place.
void ParseEvent(const json& e, bool drums, ScoreTrack& track, Reader& r) {
    static constexpr const char* noteKeys[] = {"beat", "length", "pitch", "velocity"};
    static constexpr const char* drumKeys[] = {"beat", "drum", "velocity"};
    const char* const* keys = drums ? drumKeys : noteKeys;
    const std::size_t count = drums ? 3 : 4;
    if (e.is_array()) {
        // Only velocity, the last entry, may be left out: a note array has 3 or 4 entries, a drum
        // hit 2 or 3.
        if (e.size() < count - 1 || e.size() > count) {
            r.Fail(drums ? "a drum hit array is [beat, drum, velocity?]"
                         : "a note array is [beat, length, pitch, velocity?]");
            return;
        }
    } else if (!e.is_object()) {
        r.Fail("must be an object or an array");
        return;
    }
    // The field at `place` of the event's keys, or null when it is not given.
    auto field = [&](std::size_t place) -> const json* {
        // An array is read by place and an object by the key for that place, so the code below
        // serves both forms. For [0, 1, "C4"] place 3 is null and velocity stays 1.
        if (e.is_array()) {
            return place < e.size() ? &e[place] : nullptr;
        }
        const auto it = e.find(keys[place]);
        return it == e.end() ? nullptr : &*it;
    };
    if (!field(0)) {
        r.Fail("beat is missing");
        return;
    }
    if (drums) {
        DrumHit hit;
        r.Number(field(0), "beat", hit.beat, 0, 1e6);
        r.Number(field(2), "velocity", hit.velocity, 0, 1);
        const json* drum = field(1);
        if (!drum || !drum->is_string() || !ParseDrum(drum->get_ref<const std::string&>(), hit.drum)) {
            r.Fail("drum must be one of kick, snare, hat, openhat");
        }
        // Added even after a failure; ParseScore discards the whole score when an error is set.
        track.hits.push_back(hit);
        return;
    }
    ScoreNote note;
    r.Number(field(0), "beat", note.beat, 0, 1e6);
    r.Number(field(1), "length", note.length, 1e-3, 1e4);
    r.Number(field(3), "velocity", note.velocity, 0, 1);
    const json* p = field(2);
    // Only JSON integers count as MIDI numbers: 60 is accepted, 60.0 is not. A string goes through
    // ParseNoteName, and -1 marks a value that is no pitch.
    if (p && p->is_number_integer() && p->get<int>() >= 0 && p->get<int>() <= 127) {
        note.pitch = p->get<int>();
    } else if (int pitch = p && p->is_string() ? ParseNoteName(p->get_ref<const std::string&>()) : -1;
               pitch >= 0) {
        note.pitch = pitch;
    } else {
        r.Fail("pitch must be a MIDI number 0..127 or a note name such as \"C#4\"");
    }
    track.notes.push_back(note);
}

// `score` must already hold its instruments and lengthBeats; `track` is not yet part of it.
// `where` and `error` come besides `r` so that each note can get a reader of its own.
void ParseTrack(const json& t, const Score& score, ScoreTrack& track, Reader& r, const std::string& where,
                std::string& error) {
    if (!t.is_object()) {
        r.Fail("must be an object");
        return;
    }
    const bool drums = t.value("drums", false);
    if (!drums) {
        const std::string name =
            t.contains("instrument") && t["instrument"].is_string() ? t["instrument"].get<std::string>() : "";
        // The names were keys of one JSON object, so at most one matches; without a match the
        // index stays -1, an error for a melodic track.
        for (std::size_t i = 0; i < score.instruments.size(); ++i) {
            if (score.instruments[i].name == name) {
                track.instrument = int(i);
            }
        }
        if (track.instrument < 0) {
            r.Fail("instrument '" + name + "' is not among the score's instruments (or set \"drums\": true)");
            return;
        }
    }
    r.Number(t, "volume", track.volume, 0, 1);
    r.Number(t, "pan", track.pan, -1, 1);
    // These defaults mean a single pass: the copying loop starts at 1 and does not run.
    double every = 0;
    int times = 1;
    if (t.contains("repeat")) {
        const json& rep = t["repeat"];
        if (!rep.is_object()) {
            r.Fail("repeat must be an object with every and times");
            return;
        }
        r.Number(rep, "every", every, 0, 1e6);
        r.Number(rep, "times", times, 1, 10000);
    }
    if (!t.contains("notes") || !t["notes"].is_array()) {
        r.Fail("notes must be an array");
        return;
    }
    const json& notes = t["notes"];
    const std::string notesWhere = where + ".notes";
    if (drums) {
        track.hits.reserve(notes.size());
    } else {
        track.notes.reserve(notes.size());
    }
    for (std::size_t i = 0; i < notes.size() && error.empty(); ++i) {
        Reader nr(error, notesWhere, i);
        ParseEvent(notes[i], drums, track, nr);
    }
    // Repeats copy the written pattern `times` times in all, `every` beats apart.
    const std::size_t written = drums ? track.hits.size() : track.notes.size();
    // The number of written events is fixed before the first copy, so copies are not copied again.
    // A note at beat 1 with `every` 4 and `times` 3 ends up at 1, 5 and 9.
    for (int k = 1; k < times; ++k) {
        for (std::size_t i = 0; i < written; ++i) {
            if (drums) {
                DrumHit h = track.hits[i];
                h.beat += every * k;
                track.hits.push_back(h);
            } else {
                ScoreNote n = track.notes[i];
                n.beat += every * k;
                track.notes.push_back(n);
            }
        }
    }
    // Runs after the repeats to trim copies that overshoot as well. Only the start counts: in a
    // song of 16 beats a note at 15.5 stays even if held past the end, and one at 16 goes.
    std::erase_if(track.notes, [&](const ScoreNote& n) { return n.beat >= score.lengthBeats; });
    std::erase_if(track.hits, [&](const DrumHit& h) { return h.beat >= score.lengthBeats; });
}

} // namespace

// Reads a capital letter, an optional # or b, and an octave. Each octave spans twelve numbers and
// octave -1 starts at 0, so C4 is (4 + 1) * 12 + 0 = 60 and Bb-1 is 0 + 11 - 1 = 10.
int ParseNoteName(std::string_view name) {
    static const int semitone[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') {
        return -1;
    }
    int note = semitone[name[0] - 'A'];
    std::size_t at = 1;
    // The note may leave 0..11 here and needs no wrapping: Cb4 is 60 - 1 = 59, the same number as
    // B3.
    if (name[at] == '#') {
        ++note, ++at;
    } else if (name[at] == 'b') {
        --note, ++at;
    }
    const std::string_view octaveText = name.substr(at);
    // Two characters cover the octaves of the MIDI range, -1 to 9, and keep `octave` small.
    if (octaveText.empty() || octaveText.size() > 2) {
        return -1;
    }
    int octave = 0;
    bool negative = octaveText[0] == '-';
    for (std::size_t i = negative ? 1 : 0; i < octaveText.size(); ++i) {
        if (octaveText[i] < '0' || octaveText[i] > '9') {
            return -1;
        }
        octave = octave * 10 + (octaveText[i] - '0');
    }
    // A lone minus sign gets through the loop above without a digit being read.
    if (negative && octaveText.size() == 1) {
        return -1;
    }
    const int midi = (negative ? -octave + 1 : octave + 1) * 12 + note;
    // G9 is 127 and still fits; G#9 at 128 and Cb-1 at -1 do not.
    return midi >= 0 && midi <= 127 ? midi : -1;
}

std::string ParseScore(std::string_view text, std::string_view source, Score& out) {
    out = {};
    // With exceptions turned off, malformed JSON gives a discarded value instead of a throw, and
    // the next test turns that into an error text.
    const json doc = json::parse(text, nullptr, false);
    const std::string src(source);
    if (doc.is_discarded() || !doc.is_object()) {
        return src + ": not a JSON object";
    }
    std::string error;
    Reader r(error, src);
    if (!doc.contains("tempo") || !doc.contains("lengthBeats")) {
        return src + ": tempo and lengthBeats are required";
    }
    // The lower limit keeps SecondsPerBeat finite: 60 / 20 = 3 seconds at the slowest tempo, 60 /
    // 400 = 0.15 at the fastest.
    r.Number(doc, "tempo", out.tempo, 20, 400);
    r.Number(doc, "lengthBeats", out.lengthBeats, 1, 4000);
    r.Number(doc, "volume", out.volume, 0, 1);
    if (doc.contains("key")) {
        if (!doc["key"].is_string()) {
            r.Fail("key must be a text such as \"A minor\"");
        } else {
            out.key = doc["key"].get<std::string>();
        }
    }
    if (doc.contains("instruments")) {
        if (!doc["instruments"].is_object()) {
            r.Fail("instruments must be an object of name: instrument");
        } else {
            // A json object iterates in key order, so the instruments end up sorted by name, not
            // in file order; ScoreTrack::instrument is an index into this list.
            for (const auto& [name, def] : doc["instruments"].items()) {
                Instrument inst;
                inst.name = name;
                Reader ir(error, src + ": instruments." + name);
                ParseInstrument(def, inst, ir);
                out.instruments.push_back(inst);
            }
        }
    }
    if (!doc.contains("tracks") || !doc["tracks"].is_array()) {
        r.Fail("tracks must be an array");
    } else {
        const json& tracks = doc["tracks"];
        for (std::size_t i = 0; i < tracks.size() && error.empty(); ++i) {
            const std::string where = src + ": tracks[" + std::to_string(i) + "]";
            Reader tr(error, where);
            ScoreTrack track;
            ParseTrack(tracks[i], out, track, tr, where, error);
            out.tracks.push_back(std::move(track));
        }
    }
    if (!error.empty()) {
        out = {};
    }
    return error;
}

std::string LoadScoreFile(const std::string& path, Score& out) {
    std::ifstream file(path);
    if (!file) {
        out = {};
        return path + ": cannot open file";
    }
    std::stringstream text;
    // An empty file leaves the text empty, which ParseScore reports as not a JSON object.
    text << file.rdbuf();
    return ParseScore(text.str(), path, out);
}

} // namespace engine
