/*
 * Reads the styles file into a StyleBook and hands out its parts. LoadStyles walks the document,
 * ReadStyle builds one Style from each list entry, and the small readers below it take one key
 * each from a DataFields. Every object ends with Done, which must come after all its keys have
 * been asked for, optional ones included. Styles and MenuStyle share one book, loaded when either
 * is first called.
 */
#include "tools/songgen/Style.h"

#include "tools/datafields/DataFields.h"

#include <algorithm>
#include <map>

namespace songgen {
namespace {

using datafields::DataFields;
using datafields::DataJson;
using datafields::DataPlace;

// Each object of the styles file is read strictly (tools/datafields): every key it is asked for
// and, at Done, no key it was not asked for, so a misspelt setting is an error, not a default.
// Its texts may be empty.
DataFields FieldsAt(const DataJson& object, const DataPlace& place) {
    return DataFields({{&object, place}});
}

// 'X' strong, 'x' normal, 'o' ghost, '.' silent; 16 characters a bar.
std::array<double, 16> Steps(DataFields& f, const std::string& key) {
    const std::string text = f.AnyText(key);
    // Checking length and characters first lets the loop index 16 places and treat whatever is not
    // X, x or o as silence. For example, "X.o." at the start gives 1.0, 0, 0.4, 0.
    if (text.size() != 16 || text.find_first_not_of("Xxo.") != std::string::npos) {
        f.PlaceOf(key).Fail("expected 16 steps of X, x, o or .");
    }
    std::array<double, 16> out{};
    for (std::size_t i = 0; i < 16; ++i) {
        out[i] = text[i] == 'X' ? 1.0 : text[i] == 'x' ? 0.75 : text[i] == 'o' ? 0.4 : 0.0;
    }
    return out;
}

DrumBar ReadDrums(DataFields& parent, const std::string& key) {
    DataFields f = parent.Group(key);
    // The values are placed by position, so their order must follow the members of DrumBar. All
    // four have the same type, and a swap would still compile.
    DrumBar bar{Steps(f, "kick"), Steps(f, "snare"), Steps(f, "hat"), Steps(f, "openhat")};
    f.Done();
    return bar;
}

Voice ReadVoice(DataFields& parent, const std::string& key) {
    DataFields f = parent.Group(key);
    Voice v;
    v.wave = f.AnyText("wave");
    v.attack = f.Number("attack");
    v.decay = f.Number("decay");
    v.sustain = f.Number("sustain");
    v.release = f.Number("release");
    v.volume = f.Number("volume");
    v.pan = f.Number("pan");
    // A missing optional key keeps the default of Voice. Lowpass and vibratoRate default to 0,
    // which makes WriteScore leave the filter and the vibrato out of the score.
    v.lowpass = f.OptionalNumber("lowpass").value_or(v.lowpass);
    v.resonance = f.OptionalNumber("resonance").value_or(v.resonance);
    v.vibratoRate = f.OptionalNumber("vibratoRate").value_or(v.vibratoRate);
    v.vibratoDepth = f.OptionalNumber("vibratoDepth").value_or(v.vibratoDepth);
    f.Done();
    return v;
}

// Maps a text to its enum value. The lookup at the end relies on Fail throwing, since an unknown
// text leaves the iterator at the end of the map.
template <class E> E ReadKind(DataFields& f, const std::string& key, const std::map<std::string, E>& names) {
    const std::string text = f.AnyText(key);
    auto it = names.find(text);
    if (it == names.end()) {
        f.PlaceOf(key).Fail("\"" + text + "\" is not a known kind");
    }
    return it->second;
}

std::vector<double> ReadWeights(DataFields& f, const std::string& key) {
    DataPlace place;
    // Require also fills in the place of the list, so a bad element is reported under the key of
    // the whole list.
    const DataJson& list = f.Require(key, &place);
    if (!list.is_array() || list.empty()) {
        place.Fail("expected a list of numbers");
    }
    std::vector<double> weights;
    for (const DataJson& w : list) {
        if (!w.is_number()) {
            place.Fail("expected a list of numbers");
        }
        weights.push_back(w.get<double>());
    }
    return weights;
}

Style ReadStyle(const DataJson& value, const DataPlace& place) {
    static const std::map<std::string, BassKind> bassKinds = {
        {"quarters", BassKind::Quarters}, {"octaves", BassKind::Octaves}, {"funk", BassKind::Funk},
        {"sub", BassKind::Sub},           {"eighths", BassKind::Eighths}, {"walk", BassKind::Walk},
        {"lofi", BassKind::Lofi},         {"chip", BassKind::Chip}};
    static const std::map<std::string, ChordKind> chordKinds = {
        {"pad", ChordKind::Pad},     {"stabs", ChordKind::Stabs}, {"arp", ChordKind::Arp},
        {"power", ChordKind::Power}, {"keys", ChordKind::Keys},   {"offbeat", ChordKind::Offbeat}};
    DataFields f = FieldsAt(value, place);
    Style s;
    s.name = f.AnyText("name");
    // The cast drops any fraction, so 120.9 is read as 120.
    s.tempoMin = static_cast<int>(f.Number("tempoMin"));
    s.tempoMax = static_cast<int>(f.Number("tempoMax"));
    s.minorKeys = f.OptionalBool("minorKeys").value_or(s.minorKeys);
    s.lead = ReadVoice(f, "lead");
    s.counter = ReadVoice(f, "counter");
    s.bass = ReadVoice(f, "bass");
    s.chords = ReadVoice(f, "chords");
    // The key "bass" holds the voice and "bassKind" the playing pattern, which is stored in bass_.
    s.bass_ = ReadKind(f, "bassKind", bassKinds);
    s.chordKind = ReadKind(f, "chordKind", chordKinds);
    s.drums = ReadDrums(f, "drums");
    s.drumVolume = f.OptionalNumber("drumVolume").value_or(s.drumVolume);
    s.cellWeights = ReadWeights(f, "cellWeights");
    s.staccato = f.OptionalNumber("staccato").value_or(s.staccato);
    s.loud = f.OptionalBool("loud").value_or(s.loud);
    f.Done();
    return s;
}

} // namespace

StyleBook LoadStyles(const std::string& file) {
    const DataJson doc = datafields::ReadDataFile(file);
    StyleBook book;
    DataFields f = FieldsAt(doc, {file, "styles.json"});
    // The text is not used, but it has to be asked for or Done would reject the key.
    f.AnyText("comment");
    DataPlace listPlace;
    const DataJson& list = f.Require("styles", &listPlace);
    if (!list.is_array() || list.empty()) {
        listPlace.Fail("expected a list of styles");
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        book.styles.push_back(ReadStyle(list[i], {file, "styles[" + std::to_string(i) + "]"}));
    }
    // The menu loop is a style of the list with another groove.
    DataFields menu = f.Group("menu");
    const std::string base = menu.AnyText("base");
    // Takes the first style with the base name, so the list must be complete before the menu is
    // read.
    auto it =
        std::find_if(book.styles.begin(), book.styles.end(), [&](const Style& s) { return s.name == base; });
    if (it == book.styles.end()) {
        menu.PlaceOf("base").Fail("\"" + base + "\" names no style");
    }
    // Works on a copy, so the listed style keeps its own groove. Tempo range, voices and bass and
    // chord kinds stay as in the base; name, drums and cell weights must be given anew, and the
    // drum volume may be.
    book.menu = *it;
    book.menu.name = menu.AnyText("name");
    book.menu.drums = ReadDrums(menu, "drums");
    book.menu.drumVolume = menu.OptionalNumber("drumVolume").value_or(book.menu.drumVolume);
    book.menu.cellWeights = ReadWeights(menu, "cellWeights");
    menu.Done();
    f.Done();
    return book;
}

namespace {

const StyleBook& Book() {
    // The static is initialised once, even with several threads, and lives until the program ends,
    // so references into it stay valid. If loading throws, the next call tries again.
    static const StyleBook book = LoadStyles(StylesFile());
    return book;
}

} // namespace

std::string StylesFile() {
    // The literals are joined by the compiler, so SONGGEN_DATA_DIR must be defined as a string
    // literal.
    return SONGGEN_DATA_DIR "/styles.json";
}

const std::vector<Style>& Styles() {
    return Book().styles;
}

const Style& MenuStyle() {
    return Book().menu;
}

} // namespace songgen
