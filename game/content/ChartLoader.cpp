/*
 * Turns the JSON text of a chart into a Song and refuses malformed input. LoadChartFile reads the
 * bytes and passes them to LoadChart, which works down through ReadSong, ReadSection and ReadNote.
 * Each level carries a JsonPath, so a failure deep inside names its exact field. Such failures
 * travel as exceptions and end in LoadChart, where they become the error text of the result.
 */
#include "game/content/ChartLoader.h"

#include "engine/base/Assert.h"
#include "game/content/ContentJson.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace game {
namespace {

using namespace contentjson;

// The records hold floats; a finite double past the float range would turn into infinity.
float ToFloat(double value, const JsonPath& path) {
    // 1e39 is a valid double, but float ends near 3.4e38, so it is refused here.
    if (std::fabs(value) > double(std::numeric_limits<float>::max())) {
        Fail(path, "is too large");
    }
    return static_cast<float>(value);
}

float FloatField(ObjectReader& reader, std::string_view key, double fallback) {
    return ToFloat(reader.Number(key, fallback), reader.PathOf(key));
}

SectionNotes ReadNote(const Json& value, const JsonPath& path) {
    ObjectReader reader(value, path);
    SectionNotes note;
    note.timeStart = ToFloat(reader.RequiredNumber("timeStart"), reader.PathOf("timeStart"));
    const JsonPath posPath = reader.PathOf("pos");
    // The widest integer range is accepted first so that a code such as 8 gets the lane message
    // below; narrowing to int happens only after that check.
    const long long code = ToInteger(reader.Require("pos"), posPath, std::numeric_limits<long long>::min(),
                                     std::numeric_limits<long long>::max());
    if (code < -7 || code > 7) {
        Fail(posPath, "lane code " + std::to_string(code) + " is outside -7..7");
    }
    note.pos = static_cast<int>(code);
    note.length = ToFloat(reader.Number("length", 0), reader.PathOf("length"));
    if (note.length < 0) {
        Fail(reader.PathOf("length"), "hold length must be 0 or more milliseconds");
    }
    // Has to follow the last field read, because a field not yet asked for would count as unknown.
    reader.Finish();
    return note;
}

// Accepts a list of any length, even an empty one, since only the type and float range of its
// items are checked.
std::vector<float> ReadRawNote(const Json& value, const JsonPath& path) {
    std::vector<float> raw;
    raw.reserve(ToArray(value, path).size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const JsonPath itemPath = path.Item(i);
        raw.push_back(ToFloat(ToNumber(value[i], itemPath), itemPath));
    }
    return raw;
}

Notes ReadSection(const Json& value, const JsonPath& path) {
    ObjectReader reader(value, path);
    Notes section;
    section.lengthInSteps = reader.Integer("lengthInSteps", 16);
    section.mustHitSection = reader.RequiredBool("mustHitSection");
    // Optional: without this field the raw list stays empty, whereas sectionData must be present,
    // though it may hold no notes.
    if (const Json* raw = reader.Find("sectionNotes")) {
        const JsonPath rawPath = reader.PathOf("sectionNotes");
        section.sectionNotes.reserve(ToArray(*raw, rawPath).size());
        for (std::size_t i = 0; i < raw->size(); ++i) {
            section.sectionNotes.push_back(ReadRawNote((*raw)[i], rawPath.Item(i)));
        }
    }
    const JsonPath dataPath = reader.PathOf("sectionData");
    const Json& data = ToArray(reader.Require("sectionData"), dataPath);
    section.sectionData.reserve(data.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
        const JsonPath notePath = dataPath.Item(i);
        SectionNotes note = ReadNote(data[i], notePath);
        // The scheduler never looks past the next note, so a note listed after a later one
        // would be held back; that is an authoring fault.
        if (!section.sectionData.empty() && note.timeStart < section.sectionData.back().timeStart) {
            // Equal times pass, so chords are allowed: 1.5, 1.5, 2.0 is fine, and a following 1.9
            // fails. The comparison starts afresh in each section.
            Fail(notePath.Member("timeStart"),
                 "released before the note listed above it (times must not decrease)");
        }
        section.sectionData.push_back(note);
    }
    reader.Finish();
    return section;
}

float PositiveNumber(ObjectReader& reader, std::string_view key) {
    const float value = ToFloat(reader.RequiredNumber(key), reader.PathOf(key));
    // Tested after the conversion to float, so a tiny double such as 1e-60, which becomes 0, is
    // refused too. The negated form also refuses NaN.
    if (!(value > 0)) {
        Fail(reader.PathOf(key), "must be greater than 0");
    }
    return value;
}

// ChartMath divides by bpm and by the note speed, so bpm and speed must be present and positive;
// the three times may be left out and are then 0.
Song ReadSong(const Json& value, const JsonPath& path) {
    ObjectReader reader(value, path);
    Song song;
    song.noteDelay = FloatField(reader, "noteDelay", 0);
    song.startTime = FloatField(reader, "startTime", 0);
    song.endTime = FloatField(reader, "endTime", 0);
    song.bpm = PositiveNumber(reader, "bpm");
    song.speed = PositiveNumber(reader, "speed");
    const JsonPath notesPath = reader.PathOf("notes");
    const Json& notes = ToArray(reader.Require("notes"), notesPath);
    song.notes.reserve(notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i) {
        song.notes.push_back(ReadSection(notes[i], notesPath.Item(i)));
    }
    reader.Finish();
    return song;
}

} // namespace

ChartLoadResult LoadChart(std::string_view json, std::string_view sourceName) {
    ChartLoadResult result;
    try {
        const JsonPath root;
        const Json document = Parse(json, root);
        ObjectReader wrapper(document, root);
        Song song = ReadSong(wrapper.Require("song"), root.Member("song"));
        wrapper.Finish();
        // Set only once the wrapper has passed Finish, so a stray field beside "song" yields an
        // error and no chart.
        result.song = std::move(song);
    } catch (const ContentError& error) {
        result.error = std::string(sourceName) + ": " + error.what();
    } catch (const std::exception& error) {
        // Only allocation failures should reach here; report rather than abort.
        result.error = std::string(sourceName) + ": " + error.what();
    }
    return result;
}

bool ReadWholeFile(const std::string& path, std::string& out) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    std::ostringstream buffer;
    // An empty file sets the fail state on `buffer`, not on `file`, so it counts as read and gives
    // empty text.
    buffer << file.rdbuf();
    if (file.bad()) {
        return false;
    }
    out = std::move(buffer).str();
    return true;
}

ChartLoadResult LoadChartFile(const std::string& path, std::string_view sourceName) {
    const std::string name = sourceName.empty() ? path : std::string(sourceName);
    std::string text;
    if (!ReadWholeFile(path, text)) {
        ChartLoadResult result;
        result.error = name + ": cannot be read";
        return result;
    }
    return LoadChart(text, name);
}

int FuzzChartLoader(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ChartLoadResult result = LoadChart(text, "fuzz.json");
    // Between two booleans `!=` is an exclusive or, so a result with neither chart nor error fails
    // as well.
    ENGINE_ASSERT(result.song.has_value() != !result.error.empty(),
                  "a load gives a chart or an error, never both");
    if (result.song) {
        const Song& song = *result.song;
        ENGINE_ASSERT(std::isfinite(song.bpm) && song.bpm > 0 && std::isfinite(song.speed) && song.speed > 0,
                      "the loader lets through a tempo or speed it must refuse");
        for (const Notes& section : song.notes) {
            // Minus infinity lets the first note of each section pass the order check whatever its
            // time, even a negative one.
            float last = -INFINITY;
            for (const SectionNotes& note : section.sectionData) {
                ENGINE_ASSERT(note.pos >= -7 && note.pos <= 7 && note.length >= 0 && note.timeStart >= last,
                              "the loader lets through a note it must refuse");
                last = note.timeStart;
            }
        }
    }
    return 0;
}

} // namespace game
