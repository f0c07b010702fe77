#include "tools/chartimport/ChartImporter.h"

#include "game/gameplay/ChartLoader.h"
#include "game/gameplay/ContentJson.h"
#include "game/gameplay/NoteGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace chartimport {
namespace {

using namespace game::contentjson;

struct Note {
    double timeStart = 0;
    double timeMs = 0;
    int lane = 0;
    double holdMs = 0;
    std::size_t section = 0, index = 0; ///< where it was authored, for messages
};

struct Section {
    int lengthInSteps = 16;
    bool mustHitSection = false;
    std::vector<Note> notes;
};

double Positive(const Json& song, const JsonPath& songPath, const char* key) {
    auto it = song.find(key);
    if (it == song.end()) {
        Fail(songPath.Member(key), "is missing");
    }
    const double value = ToNumber(*it, songPath.Member(key));
    if (!(value > 0)) {
        Fail(songPath.Member(key), "must be greater than 0");
    }
    return value;
}

Note ReadNote(const Json& value, const JsonPath& path, double releaseOffset) {
    ToArray(value, path);
    if (value.size() < 2) {
        Fail(path, "a note is [timeMs, lane, holdMs]");
    }
    Note note;
    note.timeMs = ToNumber(value[0], path.Item(0));
    const Json& lane = value[1];
    const bool whole = lane.is_number() && std::isfinite(lane.get<double>()) &&
                       lane.get<double>() == std::floor(lane.get<double>());
    if (!whole || lane.get<double>() < -7 || lane.get<double>() > 7) {
        Fail(path.Item(1), "lane must be an integer -7..7");
    }
    note.lane = static_cast<int>(lane.get<double>());
    if (value.size() > 2) {
        note.holdMs = ToNumber(value[2], path.Item(2));
        if (note.holdMs < 0) {
            Fail(path.Item(2), "hold length must be 0 or more milliseconds");
        }
    }
    note.timeStart = note.timeMs / 1000.0 + releaseOffset;
    return note;
}

Section ReadSection(const Json& value, const JsonPath& path, double releaseOffset, std::size_t index) {
    if (!value.is_object()) {
        Fail(path, "a section must be an object, not " + std::string(TypeName(value)));
    }
    Section section;
    auto mustHit = value.find("mustHitSection");
    if (mustHit == value.end()) {
        Fail(path.Member("mustHitSection"), "is missing");
    }
    section.mustHitSection = ToBool(*mustHit, path.Member("mustHitSection"));
    if (auto steps = value.find("lengthInSteps"); steps != value.end()) {
        section.lengthInSteps = static_cast<int>(ToInteger(*steps, path.Member("lengthInSteps"), 0, 1 << 20));
    }
    if (auto raw = value.find("sectionNotes"); raw != value.end()) {
        const JsonPath rawPath = path.Member("sectionNotes");
        ToArray(*raw, rawPath);
        for (std::size_t j = 0; j < raw->size(); ++j) {
            Note note = ReadNote((*raw)[j], rawPath.Item(j), releaseOffset);
            note.section = index;
            note.index = j;
            section.notes.push_back(note);
        }
    }
    // Release order; equal times keep their authored order.
    std::stable_sort(section.notes.begin(), section.notes.end(),
                     [](const Note& a, const Note& b) { return a.timeStart < b.timeStart; });
    return section;
}

Json Write(const std::vector<Section>& sections, double noteDelay, double startTime, double bpm,
           double speed) {
    Json notes = Json::array();
    for (const Section& section : sections) {
        Json raw = Json::array();
        Json data = Json::array();
        // Raw notes are written in authored order, as the input had them.
        std::vector<const Note*> authored;
        for (const Note& note : section.notes) {
            authored.push_back(&note);
            data.push_back({{"timeStart", note.timeStart}, {"pos", note.lane}, {"length", note.holdMs}});
        }
        std::sort(authored.begin(), authored.end(),
                  [](const Note* a, const Note* b) { return a->index < b->index; });
        for (const Note* note : authored) {
            raw.push_back({note->timeMs, note->lane, note->holdMs});
        }
        notes.push_back({{"lengthInSteps", section.lengthInSteps},
                         {"mustHitSection", section.mustHitSection},
                         {"sectionNotes", raw},
                         {"sectionData", data}});
    }
    return {{"song",
             {{"noteDelay", noteDelay},
              {"startTime", startTime},
              {"endTime", 0},
              {"bpm", bpm},
              {"speed", speed},
              {"notes", notes}}}};
}

} // namespace

ImportResult ImportChart(std::string_view text, const ImportOptions& options) {
    ImportResult result;
    try {
        const JsonPath root;
        const Json document = Parse(text, root);
        if (!document.is_object() || !document.contains("song")) {
            Fail(root.Member("song"), "is missing: the chart must be {\"song\": {...}}");
        }
        const JsonPath songPath = root.Member("song");
        const Json& song = document["song"];
        if (!song.is_object()) {
            Fail(songPath, "must be an object, not " + std::string(TypeName(song)));
        }
        const double bpm = Positive(song, songPath, "bpm");
        const double speed = Positive(song, songPath, "speed");
        if (!std::isfinite(options.noteDelay) || !std::isfinite(options.startTime) || options.startTime < 0) {
            Fail(root, "--note-delay must be finite and --start-time finite and 0 or more");
        }
        double noteDelay = options.noteDelay;
        const double releaseOffset = -game::NoteGeometry::TravelSeconds(speed) +
                                     game::NoteGeometry::AudioDelay(noteDelay, speed) - options.startTime;

        const JsonPath notesPath = songPath.Member("notes");
        auto notesIt = song.find("notes");
        if (notesIt == song.end()) {
            Fail(notesPath, "is missing");
        }
        ToArray(*notesIt, notesPath);
        std::vector<Section> sections;
        const Note* earliest = nullptr;
        for (std::size_t i = 0; i < notesIt->size(); ++i) {
            sections.push_back(ReadSection((*notesIt)[i], notesPath.Item(i), releaseOffset, i));
        }
        for (const Section& section : sections) {
            if (!section.notes.empty() &&
                (!earliest || section.notes.front().timeStart < earliest->timeStart)) {
                earliest = &section.notes.front();
            }
        }
        if (earliest && earliest->timeStart < 0) {
            if (!options.shift) {
                // Each link points at its parent, so every level is a named value.
                const JsonPath section = notesPath.Item(earliest->section);
                const JsonPath raw = section.Member("sectionNotes");
                const JsonPath note = raw.Item(earliest->index);
                Fail(note.Item(0),
                     "the note at " + std::to_string(earliest->timeMs / 1000.0) + " s would be released at " +
                         std::to_string(earliest->timeStart) +
                         " s, before the match starts; pass --shift, or a --note-delay of at least " +
                         std::to_string(noteDelay - earliest->timeStart));
            }
            // Delaying the audio by d moves every release d later and keeps every note on time.
            result.shiftedBy = -earliest->timeStart;
            noteDelay += result.shiftedBy;
            for (Section& section : sections) {
                for (Note& note : section.notes) {
                    note.timeStart = std::max(0.0, note.timeStart + result.shiftedBy);
                }
            }
        }
        Json chart = Write(sections, noteDelay, options.startTime, bpm, speed);
        // What we write must be what the game reads; anything else is refused here, not at play.
        const game::ChartLoadResult check = game::LoadChart(chart.dump(), "output");
        if (!check) {
            throw ContentError("the converted chart is not valid: " + check.error);
        }
        result.chart = std::move(chart);
    } catch (const std::exception& error) {
        result.error = error.what();
    }
    return result;
}

} // namespace chartimport
