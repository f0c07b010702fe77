#include "tools/songgen/Style.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>

namespace songgen {
namespace {

using Json = nlohmann::json;

// Reads one JSON object of the styles file strictly: every key it is asked for and, at Done, no key
// it was not asked for, so a misspelt setting is an error rather than a default.
class Fields {
public:
    Fields(const Json& object, std::string path) : object(object), path(std::move(path)) {
        if (!object.is_object()) {
            Fail("", "expected an object");
        }
    }
    void Done() const {
        for (const auto& [key, value] : object.items()) {
            if (!read.count(key)) {
                Fail(key, "is not a setting here");
            }
        }
    }

    const Json* Find(const std::string& key) {
        read.insert(key);
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }
    const Json& Require(const std::string& key) {
        if (const Json* value = Find(key)) {
            return *value;
        }
        Fail(key, "is missing");
    }
    template <class T> void Number(const std::string& key, T& out, bool required = false) {
        const Json* value = required ? &Require(key) : Find(key);
        if (value) {
            if (!value->is_number()) {
                Fail(key, "expected a number");
            }
            out = value->get<T>();
        }
    }
    void Bool(const std::string& key, bool& out) {
        if (const Json* value = Find(key)) {
            if (!value->is_boolean()) {
                Fail(key, "expected true or false");
            }
            out = value->get<bool>();
        }
    }
    std::string Text(const std::string& key) {
        const Json& value = Require(key);
        if (!value.is_string()) {
            Fail(key, "expected a text");
        }
        return value.get<std::string>();
    }
    std::string PathOf(const std::string& key) const { return path + "." + key; }
    [[noreturn]] void Fail(const std::string& key, const std::string& what) const {
        throw std::runtime_error((key.empty() ? path : PathOf(key)) + ": " + what);
    }

private:
    const Json& object;
    std::string path;
    std::set<std::string> read;
};

// 'X' strong, 'x' normal, 'o' ghost, '.' silent; 16 characters a bar.
std::array<double, 16> Steps(Fields& f, const std::string& key) {
    const std::string text = f.Text(key);
    if (text.size() != 16 || text.find_first_not_of("Xxo.") != std::string::npos) {
        f.Fail(key, "expected 16 steps of X, x, o or .");
    }
    std::array<double, 16> out{};
    for (std::size_t i = 0; i < 16; ++i) {
        out[i] = text[i] == 'X' ? 1.0 : text[i] == 'x' ? 0.75 : text[i] == 'o' ? 0.4 : 0.0;
    }
    return out;
}

DrumBar ReadDrums(const Json& value, const std::string& path) {
    Fields f(value, path);
    DrumBar bar{Steps(f, "kick"), Steps(f, "snare"), Steps(f, "hat"), Steps(f, "openhat")};
    f.Done();
    return bar;
}

Voice ReadVoice(const Json& value, const std::string& path) {
    Fields f(value, path);
    Voice v;
    v.wave = f.Text("wave");
    f.Number("attack", v.attack, true);
    f.Number("decay", v.decay, true);
    f.Number("sustain", v.sustain, true);
    f.Number("release", v.release, true);
    f.Number("volume", v.volume, true);
    f.Number("pan", v.pan, true);
    f.Number("lowpass", v.lowpass);
    f.Number("resonance", v.resonance);
    f.Number("vibratoRate", v.vibratoRate);
    f.Number("vibratoDepth", v.vibratoDepth);
    f.Done();
    return v;
}

template <class E> E ReadKind(Fields& f, const std::string& key, const std::map<std::string, E>& names) {
    const std::string text = f.Text(key);
    auto it = names.find(text);
    if (it == names.end()) {
        f.Fail(key, "\"" + text + "\" is not a known kind");
    }
    return it->second;
}

std::vector<double> ReadWeights(Fields& f, const std::string& key) {
    const Json& list = f.Require(key);
    if (!list.is_array() || list.empty()) {
        f.Fail(key, "expected a list of numbers");
    }
    std::vector<double> weights;
    for (const Json& w : list) {
        if (!w.is_number()) {
            f.Fail(key, "expected a list of numbers");
        }
        weights.push_back(w.get<double>());
    }
    return weights;
}

Style ReadStyle(const Json& value, const std::string& path) {
    static const std::map<std::string, BassKind> bassKinds = {
        {"quarters", BassKind::Quarters}, {"octaves", BassKind::Octaves}, {"funk", BassKind::Funk},
        {"sub", BassKind::Sub},           {"eighths", BassKind::Eighths}, {"walk", BassKind::Walk},
        {"lofi", BassKind::Lofi},         {"chip", BassKind::Chip}};
    static const std::map<std::string, ChordKind> chordKinds = {
        {"pad", ChordKind::Pad},     {"stabs", ChordKind::Stabs}, {"arp", ChordKind::Arp},
        {"power", ChordKind::Power}, {"keys", ChordKind::Keys},   {"offbeat", ChordKind::Offbeat}};
    Fields f(value, path);
    Style s;
    s.name = f.Text("name");
    f.Number("tempoMin", s.tempoMin, true);
    f.Number("tempoMax", s.tempoMax, true);
    f.Bool("minorKeys", s.minorKeys);
    s.lead = ReadVoice(f.Require("lead"), f.PathOf("lead"));
    s.counter = ReadVoice(f.Require("counter"), f.PathOf("counter"));
    s.bass = ReadVoice(f.Require("bass"), f.PathOf("bass"));
    s.chords = ReadVoice(f.Require("chords"), f.PathOf("chords"));
    s.bass_ = ReadKind(f, "bassKind", bassKinds);
    s.chordKind = ReadKind(f, "chordKind", chordKinds);
    s.drums = ReadDrums(f.Require("drums"), f.PathOf("drums"));
    f.Number("drumVolume", s.drumVolume);
    s.cellWeights = ReadWeights(f, "cellWeights");
    f.Number("staccato", s.staccato);
    f.Bool("loud", s.loud);
    f.Done();
    return s;
}

} // namespace

StyleBook LoadStyles(const std::string& file) {
    std::ifstream in(file);
    if (!in) {
        throw std::runtime_error(file + ": cannot be read");
    }
    Json doc;
    try {
        doc = Json::parse(in);
    } catch (const Json::exception& e) {
        throw std::runtime_error(file + ": not valid JSON (" + e.what() + ")");
    }
    try {
        StyleBook book;
        Fields f(doc, "styles.json");
        f.Text("comment");
        const Json& list = f.Require("styles");
        if (!list.is_array() || list.empty()) {
            f.Fail("styles", "expected a list of styles");
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            book.styles.push_back(ReadStyle(list[i], "styles[" + std::to_string(i) + "]"));
        }
        // The menu loop is a style of the list with another groove.
        Fields menu(f.Require("menu"), f.PathOf("menu"));
        const std::string base = menu.Text("base");
        auto it = std::find_if(book.styles.begin(), book.styles.end(),
                               [&](const Style& s) { return s.name == base; });
        if (it == book.styles.end()) {
            menu.Fail("base", "\"" + base + "\" names no style");
        }
        book.menu = *it;
        book.menu.name = menu.Text("name");
        book.menu.drums = ReadDrums(menu.Require("drums"), menu.PathOf("drums"));
        menu.Number("drumVolume", book.menu.drumVolume);
        book.menu.cellWeights = ReadWeights(menu, "cellWeights");
        menu.Done();
        f.Done();
        return book;
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(file + ": " + e.what());
    }
}

namespace {

const StyleBook& Book() {
    static const StyleBook book = LoadStyles(StylesFile());
    return book;
}

} // namespace

std::string StylesFile() {
    return SONGGEN_DATA_DIR "/styles.json";
}

const std::vector<Style>& Styles() {
    return Book().styles;
}

const Style& MenuStyle() {
    return Book().menu;
}

} // namespace songgen
