/*
 * Turns the text of a simfile into a ReadSong in stages. ReadTags cuts the text into tags, and
 * ReadStepMania walks them, gathering the song's timing and one ChartSource for each dance-single
 * chart. Then it picks the best chart for each of the three difficulty slots, and ReadNotes turns
 * the rows of just those charts into timed notes through TimeOfBeat. TimeOfBeat needs at least one
 * tempo, so the tempo check and the filling in of chart timings must come before ReadNotes.
 */
#include "game/songs/StepManiaReader.h"

#include "game/songs/TextFields.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

namespace game::songs {
namespace {

// The value keeps its line breaks, because ReadNotes needs them to part the rows and to number
// them in errors.
struct Tag {
    std::string name; // upper case
    std::string value;
    int line = 0; // where the tag starts
};

// "#NAME:value;" tags in order; comments (// to end of line) dropped, lines counted.
std::vector<Tag> ReadTags(std::string_view text) {
    std::vector<Tag> tags;
    int line = 1;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') {
                ++i;
            }
        } else if (c == '#') {
            Tag tag;
            tag.line = line;
            ++i;
            // A name that meets ';' or a line break before ':' gives a tag with an empty value.
            while (i < text.size() && text[i] != ':' && text[i] != ';' && text[i] != '\n') {
                // toupper is undefined for negative values, which a plain char can hold for
                // non-ASCII bytes, hence the cast.
                tag.name += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
                ++i;
            }
            if (i < text.size() && text[i] == ':') {
                ++i;
                // The value runs to ';' (a missing ';' ends it at the next tag, as players read it).
                while (i < text.size() && text[i] != ';') {
                    if (text[i] == '\n') {
                        ++line;
                        std::size_t j = i + 1;
                        while (j < text.size() && (text[j] == ' ' || text[j] == '\t' || text[j] == '\r')) {
                            ++j;
                        }
                        if (j < text.size() && text[j] == '#') {
                            break;
                        }
                    }
                    // Stops at the line break without taking it, so the next turn still counts and
                    // keeps it. A ';' inside the comment does not end the value.
                    if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '/') {
                        while (i < text.size() && text[i] != '\n') {
                            ++i;
                        }
                        continue;
                    }
                    tag.value += text[i];
                    ++i;
                }
                if (i < text.size() && text[i] == ';') {
                    ++i;
                }
            }
            tags.push_back(std::move(tag));
        } else {
            ++i;
        }
    }
    return tags;
}

// ReadPairs leaves each list sorted by beat, and TimeOfBeat relies on that for the tempos.
// haveBpms stays false for a #BPMS tag without entries, so the chart can fall back on the song's
// tempo.
struct Timing {
    double offset = 0;                             // seconds: beat 0 is at -offset
    std::vector<std::pair<double, double>> bpms;   // beat, bpm
    std::vector<std::pair<double, double>> stops;  // beat, seconds (after the notes of that beat)
    std::vector<std::pair<double, double>> delays; // beat, seconds (before the notes of that beat)
    bool haveBpms = false;
};

// Reads a list such as "0=120,8=180" into (0, 120) and (8, 180). Blank items are passed over, so a
// trailing comma does no harm. `positive` is set for tempos, which are divided by later and so may
// not be 0; stops and delays may be.
std::vector<std::pair<double, double>> ReadPairs(const Tag& tag, const std::string& file, bool positive) {
    std::vector<std::pair<double, double>> pairs;
    for (const std::string& item : Split(tag.value, ',')) {
        const std::string entry = Trim(item);
        if (entry.empty()) {
            continue;
        }
        const auto eq = entry.find('=');
        double beat = 0, value = 0;
        if (eq == std::string::npos || !ParseDouble(Trim(entry.substr(0, eq)), beat) ||
            !ParseDouble(Trim(entry.substr(eq + 1)), value)) {
            throw ImportError(file + ": line " + std::to_string(tag.line) + ": #" + tag.name + ": '" + entry +
                              "' is not BEAT=VALUE");
        }
        if (beat < 0 || (positive && !(value > 0)) || value < 0 || value > 3600) {
            throw ImportError(file + ": line " + std::to_string(tag.line) + ": #" + tag.name + ": '" + entry +
                              "' is out of range (beats 0 or more; " +
                              (positive ? "tempo greater than 0" : "0..3600 seconds") + ")");
        }
        pairs.emplace_back(beat, value);
    }
    // Stable, so entries on the same beat keep their file order: of two tempos there the later one
    // counts, while two stops add up.
    std::stable_sort(pairs.begin(), pairs.end(), [](auto& a, auto& b) { return a.first < b.first; });
    return pairs;
}

// A repeated tag replaces the earlier list instead of adding to it, and tags with other names are
// ignored.
void ApplyTimingTag(const Tag& tag, Timing& timing, const std::string& file) {
    if (tag.name == "OFFSET") {
        if (!ParseDouble(Trim(tag.value), timing.offset) || std::fabs(timing.offset) > 3600) {
            throw ImportError(file + ": line " + std::to_string(tag.line) + ": #OFFSET: '" + Trim(tag.value) +
                              "' is not a number of seconds within -3600..3600");
        }
    } else if (tag.name == "BPMS") {
        timing.bpms = ReadPairs(tag, file, true);
        timing.haveBpms = !timing.bpms.empty();
    } else if (tag.name == "STOPS" || tag.name == "FREEZES") {
        timing.stops = ReadPairs(tag, file, false);
    } else if (tag.name == "DELAYS") {
        timing.delays = ReadPairs(tag, file, false);
    }
}

// Seconds of audio at which `beat` is played.
double TimeOfBeat(const Timing& timing, double beat) {
    // Adds up the stretches of constant tempo before `beat`, then the pauses. With offset -1, 120
    // bpm, 180 bpm from beat 8 and a 0.5 s stop on beat 4, beat 8 gives 1 + 8 * 60 / 120 + 0.5 =
    // 5.5 s.
    double t = -timing.offset;
    double at = 0;
    // The list must not be empty. The first tempo also covers the beats before its own entry, so a
    // list that starts at beat 4 still times beats 0 to 4.
    double bpm = timing.bpms.front().second;
    for (const auto& [b, v] : timing.bpms) {
        if (b > beat) {
            break;
        }
        if (b > at) {
            t += (b - at) * 60.0 / bpm;
            at = b;
        }
        bpm = v;
    }
    t += (beat - at) * 60.0 / bpm;
    // Strictly before: a note on the stop's own beat sounds first and the pause shifts only what
    // follows. In the example above beat 4 stays at 3.0 s.
    for (const auto& [b, s] : timing.stops) {
        if (b < beat) {
            t += s;
        }
    }
    // Here the beat itself counts, as a delay comes before its notes: 0.25 s on beat 2 at 120 bpm
    // and offset 0 puts that beat at 1.25 s.
    for (const auto& [b, s] : timing.delays) {
        if (b <= beat) {
            t += s;
        }
    }
    return t;
}

// Returns the slot (0 EASY, 1 NORMAL, 2 HARD), or -1 for a name it does not know, in which case
// `rank` is left alone. `rank` orders charts that fall into the same slot, so Challenge (4) beats
// Hard (3) and Easy (1) beats Beginner (0). Case and outer blanks do not matter.
int DifficultySlot(const std::string& name, int& rank) {
    std::string d;
    for (char c : Trim(name)) {
        d += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (d == "beginner") {
        rank = 0;
        return 0;
    }
    if (d == "easy" || d == "basic" || d == "light") {
        rank = 1;
        return 0;
    }
    if (d == "medium" || d == "another" || d == "trick" || d == "standard" || d == "difficult") {
        rank = 2;
        return 1;
    }
    if (d == "hard" || d == "ssr" || d == "maniac" || d == "heavy") {
        rank = 3;
        return 2;
    }
    if (d == "challenge" || d == "smaniac" || d == "expert" || d == "oni") {
        rank = 4;
        return 2;
    }
    return -1;
}

// One chart as found in the file, with its rows still unread. notesLine is the line on which
// `notes` begins, and the row numbers in errors are counted from it.
struct ChartSource {
    std::string difficulty;
    std::string notes;
    int meter = 0;
    int notesLine = 0;
    Timing timing;
};

// A measure is the text between two commas and lasts 4 beats, shared evenly by its non-empty rows.
// Taps are stored at once; a hold waits in `open` until its end row gives the length. Marks that
// are not kept are only counted in `skipped`.
RawChart ReadNotes(const ChartSource& source, const std::string& file, SkipCounts& skipped) {
    RawChart chart;
    chart.bpm = source.timing.bpms.front().second;
    chart.label = Trim(source.difficulty);
    // Walked in place: a simfile may hold millions of empty rows, and no row is copied.
    const std::string_view data = source.notes;
    // Open holds per column.
    std::array<std::optional<RawNote>, 4> open;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    // The rows of one measure: [begin, end) of each non-empty line with its line number.
    const auto forEachRow = [&](std::size_t begin, std::size_t end, int firstLine, const auto& visit) {
        int lineNo = firstLine;
        std::size_t at = begin;
        while (at < end) {
            std::size_t stop = data.find('\n', at);
            if (stop == std::string_view::npos || stop > end) {
                stop = end;
            }
            std::size_t b = at, e = stop;
            while (b < e && blank(data[b])) {
                ++b;
            }
            while (e > b && blank(data[e - 1])) {
                --e;
            }
            if (e > b) {
                visit(data.substr(b, e - b), lineNo);
            }
            // Only a line break inside the range moves the count on. When a comma ends the measure
            // in mid-line, the next measure starts on that same line.
            if (stop < end) {
                ++lineNo;
            }
            at = stop + 1;
        }
        return lineNo;
    };
    int line = source.notesLine;
    std::size_t m = 0;
    // `<=` lets the text after the last comma count as a measure too; after it `begin` is size + 1
    // and the loop ends. An empty measure has no rows but still raises `m`, so it takes up its 4
    // beats.
    for (std::size_t begin = 0; begin <= data.size(); ++m) {
        std::size_t end = data.find(',', begin);
        if (end == std::string_view::npos) {
            end = data.size();
        }
        // The spacing depends on the number of rows, so the measure is walked once to count them
        // and again to read them.
        std::size_t count = 0;
        forEachRow(begin, end, line, [&](std::string_view, int) { ++count; });
        std::size_t r = 0;
        const int nextLine = forEachRow(begin, end, line, [&](std::string_view row, int rowLine) {
            // Taken before the empty row is passed over below, since silent rows hold their place
            // in the measure too.
            const std::size_t index = r++;
            if (row.size() != 4) {
                throw ImportError(file + ": line " + std::to_string(rowLine) +
                                  ": a dance-single row has 4 columns, '" + std::string(row.substr(0, 40)) +
                                  "' has " + std::to_string(row.size()));
            }
            // Most of a large simfile can be such rows, so they leave before any time or text is
            // worked out for them.
            if (row == "0000") {
                return;
            }
            const std::string where = "line " + std::to_string(rowLine);
            // Row 2 (from 0) of 8 in measure 1 is at beat 4 * 1 + 4 * 2 / 8 = 5.
            const double beat = 4.0 * double(m) + 4.0 * double(index) / double(count);
            const double ms = TimeOfBeat(source.timing, beat) * 1000.0;
            for (int col = 0; col < 4; ++col) {
                const char c = row[static_cast<std::size_t>(col)];
                switch (c) {
                case '0':
                    break;
                case '1':
                case '2':
                case '4': {
                    RawNote note;
                    note.timeMs = ms;
                    note.pos = col;
                    note.where = where;
                    if (c == '1') {
                        chart.notes.push_back(std::move(note));
                    } else {
                        // A hold or roll head is parked with its start time and joins the chart
                        // when its '3' comes.
                        open[static_cast<std::size_t>(col)] = std::move(note);
                    }
                    break;
                }
                case '3':
                    // An end without an open head in its column is ignored.
                    if (auto& head = open[static_cast<std::size_t>(col)]) {
                        // Both times have passed through TimeOfBeat, so a stop inside the hold
                        // lengthens it: at 120 bpm a hold from beat 4 to beat 6 with a 0.5 s stop
                        // on beat 4 lasts 1000 + 500 = 1500 ms.
                        head->holdMs = std::max(0.0, ms - head->timeMs);
                        chart.notes.push_back(std::move(*head));
                        head.reset();
                    }
                    break;
                case 'M':
                case 'm':
                    ++skipped.mines;
                    break;
                case 'L':
                case 'l':
                    ++skipped.lifts;
                    break;
                case 'F':
                case 'f':
                case 'K':
                case 'k':
                    ++skipped.kinds;
                    break;
                default:
                    throw ImportError(file + ": " + where + ": '" + std::string(1, c) +
                                      "' is not a note (0 1 2 3 4 M L F K)");
                }
            }
            // Checked after each row, so an oversized chart is refused early instead of filling
            // memory first. Exactly the limit is accepted.
            if (static_cast<int>(chart.notes.size()) > Limits::NotesPerDifficulty) {
                throw ImportError(file + ": " + where + ": " + chart.label + ": more than " +
                                  std::to_string(Limits::NotesPerDifficulty) +
                                  " notes (the limit for one difficulty)");
            }
        });
        line = nextLine;
        begin = end + 1;
    }
    for (auto& head : open) {
        if (head) {
            chart.notes.push_back(std::move(*head)); // a hold that never ends plays as a tap
            skipped.warnings.push_back(head->where + ": a hold without its end is played as a tap");
        }
    }
    // Holds were added when they ended, behind taps that started after them, so the start times
    // are out of order until here.
    std::stable_sort(chart.notes.begin(), chart.notes.end(),
                     [](const RawNote& a, const RawNote& b) { return a.timeMs < b.timeMs; });
    return chart;
}

} // namespace

ReadSong ReadStepMania(std::string_view text, const std::string& fileName, const std::string& folder) {
    ReadSong song;
    song.format = "stepmania";
    song.chartFiles.push_back(fileName);
    const std::vector<Tag> tags = ReadTags(text);
    Timing songTiming;
    std::vector<ChartSource> charts;
    std::string music;
    // The extension decides the layout: in .ssc a chart is a run of tags after #NOTEDATA, in .sm a
    // single #NOTES tag carries all of it.
    const bool ssc = std::filesystem::path(fileName).extension() == ".ssc";
    ChartSource* current = nullptr;
    bool currentSingle = false;
    // Closes the chart being read and drops it unless it turned out to be dance-single, which is
    // known only once its #STEPSTYPE has been seen. `current` is the last element, so pop_back
    // removes the right one. Needed before each new chart and once after the last tag.
    const auto finish = [&] {
        if (current && !currentSingle) {
            charts.pop_back();
        }
        current = nullptr;
    };
    for (const Tag& tag : tags) {
        if (tag.name == "TITLE") {
            song.title = Trim(tag.value);
        } else if (tag.name == "ARTIST") {
            song.artist = Trim(tag.value);
        } else if (tag.name == "MUSIC") {
            music = Trim(tag.value);
        } else if (ssc && tag.name == "NOTEDATA") {
            finish();
            charts.emplace_back();
            // Taken afresh after emplace_back, which may move the elements and leave an older
            // pointer dangling.
            current = &charts.back();
            // The chart starts with the song's timing as read so far, and its own tags then
            // replace single lists. From the first #NOTEDATA on, timing tags go to the chart and
            // no longer to the song.
            current->timing = songTiming;
            currentSingle = false;
        } else if (ssc && current) {
            if (tag.name == "STEPSTYPE") {
                currentSingle = Trim(tag.value) == "dance-single";
            } else if (tag.name == "DIFFICULTY") {
                current->difficulty = tag.value;
            } else if (tag.name == "METER") {
                // A meter that is not a whole number stays 0, and so loses to a chart of the same
                // rank with a meter above 0.
                ParseInt(Trim(tag.value), current->meter);
            } else if (tag.name == "NOTES") {
                current->notes = tag.value;
                current->notesLine = tag.line;
            } else {
                ApplyTimingTag(tag, current->timing, fileName);
            }
        } else if (!ssc && tag.name == "NOTES") {
            // #NOTES:type:description:difficulty:meter:radar:data;
            std::vector<std::string> parts = Split(tag.value, ':');
            if (parts.size() < 6) {
                throw ImportError(fileName + ": line " + std::to_string(tag.line) +
                                  ": #NOTES needs type:description:difficulty:meter:radar:notes");
            }
            // Passed over before any row is looked at, so the 8-column rows of a doubles chart do
            // not trip the 4-column check.
            if (Trim(parts[0]) != "dance-single") {
                continue;
            }
            ChartSource source;
            source.difficulty = parts[2];
            ParseInt(Trim(parts[3]), source.meter);
            source.notes = parts[5];
            int line = tag.line;
            for (std::size_t p = 0; p < 5; ++p) {
                line += static_cast<int>(std::count(parts[p].begin(), parts[p].end(), '\n'));
            }
            source.notesLine = line;
            charts.push_back(std::move(source));
        } else {
            ApplyTimingTag(tag, songTiming, fileName);
        }
    }
    finish();
    if (!songTiming.haveBpms) {
        throw ImportError(fileName + ": #BPMS: is missing (the tempo, e.g. #BPMS:0=120;)");
    }
    // .sm charts share the song's timing, read wherever the tags sat in the file.
    for (ChartSource& c : charts) {
        // An .ssc chart without a usable tempo of its own takes the song's and keeps its other
        // timing.
        if (!ssc || !c.timing.haveBpms) {
            c.timing.bpms = songTiming.bpms;
            c.timing.haveBpms = true;
        }
        if (!ssc) {
            c.timing = songTiming;
        }
    }
    // -1 lies below every rank, so even a Beginner chart (rank 0) takes an empty slot.
    std::array<int, 3> bestRank{-1, -1, -1};
    std::array<int, 3> bestMeter{0, 0, 0};
    // Points into `charts`, which must not grow or shrink from here on.
    std::array<const ChartSource*, 3> chosen{};
    for (const ChartSource& c : charts) {
        int rank = 0;
        const int slot = DifficultySlot(c.difficulty, rank);
        if (slot < 0) {
            continue;
        }
        const auto s = static_cast<std::size_t>(slot);
        // Strict comparisons: when rank and meter are both equal, the chart that comes first in
        // the file stays.
        if (rank > bestRank[s] || (rank == bestRank[s] && c.meter > bestMeter[s])) {
            bestRank[s] = rank;
            bestMeter[s] = c.meter;
            chosen[s] = &c;
        }
    }
    for (std::size_t s = 0; s < 3; ++s) {
        if (chosen[s]) {
            // Only chosen charts are read, so a bad row in another one does not fail the import
            // and its mines are not counted.
            song.charts[s] = ReadNotes(*chosen[s], fileName, song.skipped);
        }
    }
    if (!chosen[0] && !chosen[1] && !chosen[2]) {
        throw ImportError(fileName + ": no dance-single chart with a difficulty of Beginner, Easy, Medium, "
                                     "Hard or Challenge");
    }
    if (!music.empty()) {
        // Joined but neither normalised nor looked up: a #MUSIC of "../a.ogg" keeps its ".." in
        // the path.
        song.audioPath = (std::filesystem::path(folder) / music).string();
    }
    return song;
}

} // namespace game::songs
