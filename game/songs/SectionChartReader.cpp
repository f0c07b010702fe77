/*
 * Turns one section-based JSON chart into a ReadSong. ReadSectionChart parses the text under a
 * callback that drops unneeded fields and counts notes as they pass, finds the song record in
 * either of two layouts, then hands the sections one by one to ReadSection. That appends a note to
 * the chart, counts it as skipped, or stops with the path of the bad field. Reading errors travel
 * as ContentError and leave as ImportError, with the file name in front when there is one.
 */
#include "game/songs/SectionChartReader.h"

#include "game/content/ContentJson.h"

#include <cmath>

namespace game::songs {
namespace {

using namespace game::contentjson;

// A note kind (the fourth element) that still means "a note to catch".
bool PlainKind(const Json& kind) {
    if (kind.is_null() || kind.is_boolean()) {
        return true; // older charts mark the alternative singing animation with a flag
    }
    if (kind.is_number()) {
        return kind.get<double>() == 0;
    }
    if (kind.is_string()) {
        const std::string& k = kind.get_ref<const std::string&>();
        return k.empty() || k == "normal" || k == "Normal" || k == "Alt Animation";
    }
    return false;
}

// Tells the parse callback what to count. The lane must be 0 or more, so an event such as [1200,
// -1, "x"] uses up none of the limit, while notes later skipped for their lane or kind do.
bool LooksLikeNote(const Json& v) {
    return v.is_array() && v.size() >= 2 && v[0].is_number() && v[1].is_number() && v[1].get<double>() >= 0;
}

// The order of the checks decides what is refused and what is skipped: events leave before their
// time is looked at, lanes past 7 before time and hold, special kinds last. A special note with a
// negative hold therefore still fails the import.
void ReadSection(const Json& section, const JsonPath& path, ReadSong& song, RawChart& chart, int& noMustHit) {
    if (!section.is_object()) {
        Fail(path, "a section must be an object, not " + std::string(TypeName(section)));
    }
    bool mustHit = false;
    if (auto it = section.find("mustHitSection"); it != section.end()) {
        mustHit = ToBool(*it, path.Member("mustHitSection"));
    } else {
        ++noMustHit;
    }
    auto raw = section.find("sectionNotes");
    if (raw == section.end()) {
        return;
    }
    const JsonPath rawPath = path.Member("sectionNotes");
    ToArray(*raw, rawPath);
    for (std::size_t j = 0; j < raw->size(); ++j) {
        const Json& value = (*raw)[j];
        const JsonPath notePath = rawPath.Item(j);
        ToArray(value, notePath);
        if (value.size() < 2) {
            Fail(notePath, "a note is [timeMs, lane, holdMs]");
        }
        const JsonPath lanePath = notePath.Item(1);
        const double lane = ToNumber(value[1], lanePath);
        // A note has its hold length as a number in third place; anything else there, together
        // with lane -1, marks an event.
        const bool textArguments = value.size() > 2 && !value[2].is_number();
        if (lane == -1 && textArguments) {
            ++song.skipped.events;
            continue;
        }
        if (lane != std::floor(lane) || lane < -7) {
            Fail(lanePath, "lane must be a whole number 0..7 (or -1 for an event)");
        }
        // Lanes 8 and up are skipped however large they are, which also keeps them away from the
        // cast to int below.
        if (lane > 7) {
            ++song.skipped.otherLanes;
            continue;
        }
        const JsonPath timePath = notePath.Item(0);
        RawNote note;
        note.timeMs = ToNumber(value[0], timePath);
        if (note.timeMs < 0) {
            Fail(timePath, "a note time must be 0 or more milliseconds, not " + std::to_string(note.timeMs));
        }
        note.pos = static_cast<int>(lane);
        if (value.size() > 2) {
            const JsonPath holdPath = notePath.Item(2);
            note.holdMs = ToNumber(value[2], holdPath);
            if (note.holdMs < 0) {
                Fail(holdPath, "hold length must be 0 or more milliseconds");
            }
        }
        if (value.size() > 3 && !PlainKind(value[3])) {
            ++song.skipped.kinds;
            continue;
        }
        note.mustHit = mustHit;
        // The note keeps its place in the file because its time is checked against the audio only
        // later, in the importer, and that message has to name it.
        note.where = notePath.Text();
        chart.notes.push_back(std::move(note));
    }
}

} // namespace

ReadSong ReadSectionChart(std::string_view text, const std::string& fileName) {
    ReadSong song;
    song.format = "sections";
    try {
        const JsonPath root;
        // Count notes while parsing, so a file of millions of notes is refused before it is all
        // held in memory.
        int notes = 0;
        // Returning false for a key makes the parser drop its whole value. The limit is thrown as
        // ContentError, which the Json::exception handler below does not catch, so its message is
        // not turned into "not valid JSON".
        const Json::parser_callback_t count = [&notes](int, Json::parse_event_t event, Json& parsed) {
            // Only the fields an import reads are kept: a chart's other data (events, metadata,
            // editor state) may be large and is never held.
            if (event == Json::parse_event_t::key) {
                const std::string& key = parsed.get_ref<const std::string&>();
                return key == "song" || key == "bpm" || key == "speed" || key == "notes" ||
                       key == "sectionNotes" || key == "mustHitSection";
            }
            if (event == Json::parse_event_t::array_end && LooksLikeNote(parsed) &&
                ++notes > Limits::NotesPerDifficulty) {
                throw ContentError("song.notes: more than " + std::to_string(Limits::NotesPerDifficulty) +
                                   " notes (the limit for one difficulty)");
            }
            return true;
        };
        Json document;
        try {
            document = Json::parse(text.begin(), text.end(), count);
        } catch (const Json::exception& error) {
            // Bad syntax, and also a number too large for any type (1e400), which the parser
            // reports as out of range rather than as a parse error.
            Fail(root, std::string("not valid JSON (") + error.what() + ")");
        }
        if (!document.is_object() || !document.contains("song")) {
            Fail(root.Member("song"), "is missing: a section-based chart is {\"song\": {...}} or {\"song\": "
                                      "\"name\", \"notes\": [...]}");
        }
        // Wrapped charts hold the song record in "song"; flat ones hold its name there.
        const bool wrapped = document["song"].is_object();
        const Json& record = wrapped ? document["song"] : document;
        const JsonPath wrappedPath = root.Member("song");
        // Messages then name the field where it stands: song.bpm in a wrapped chart, bpm in a flat
        // one.
        const JsonPath& songPath = wrapped ? wrappedPath : root;
        if (!wrapped && !document["song"].is_string()) {
            Fail(wrappedPath,
                 "must be the song record or its name, not " + std::string(TypeName(document["song"])));
        }
        // In a flat chart this is the string checked above, in a wrapped one the record's own
        // "song" field. Without it the title stays empty and the importer falls back on a file
        // name.
        if (auto name = record.find("song"); name != record.end() && name->is_string()) {
            song.title = name->get<std::string>();
        }
        RawChart chart;
        // The fallback stands for a missing key only; a present value of 0 or less is refused. So
        // {"bpm": 0} fails here with "must be greater than 0", and a bpm of 0 after the call can
        // only mean the key is missing.
        const auto positive = [&](const char* key, double fallback) {
            auto it = record.find(key);
            if (it == record.end()) {
                return fallback;
            }
            const JsonPath p = songPath.Member(key);
            const double v = ToNumber(*it, p);
            if (!(v > 0)) {
                Fail(p, "must be greater than 0");
            }
            return v;
        };
        chart.bpm = positive("bpm", 0);
        if (chart.bpm == 0) {
            Fail(songPath.Member("bpm"), "is missing");
        }
        chart.speed = positive("speed", 2.0);
        const JsonPath notesPath = songPath.Member("notes");
        auto sections = record.find("notes");
        if (sections == record.end()) {
            Fail(notesPath, "is missing");
        }
        ToArray(*sections, notesPath);
        int noMustHit = 0;
        for (std::size_t i = 0; i < sections->size(); ++i) {
            ReadSection((*sections)[i], notesPath.Item(i), song, chart, noMustHit);
        }
        if (noMustHit > 0) {
            song.skipped.warnings.push_back(std::to_string(noMustHit) +
                                            " section(s) without mustHitSection, taken as false");
        }
        // Slot 1 is NORMAL. ReadSectionCharts takes the chart from this slot and moves it to the
        // one its file name asks for.
        chart.label = "chart";
        song.charts[1] = std::move(chart);
    } catch (const ContentError& error) {
        throw ImportError(fileName.empty() ? std::string(error.what()) : fileName + ": " + error.what());
    }
    song.chartFiles.push_back(fileName);
    return song;
}

} // namespace game::songs
