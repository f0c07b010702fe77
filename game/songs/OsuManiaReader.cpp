/*
 * Reads beatmap text in one pass and reduces it to a RawChart plus a note density. The latest
 * [Section] header decides how a line is understood, and the hit objects need Mode and CircleSize
 * to have been read above them. Input that breaks a rule leaves through Refuse as an ImportError
 * carrying the line number. CombineOsuDifficulties then orders several results by density and
 * moves at most three of their charts into the game's slots.
 */
#include "game/songs/OsuManiaReader.h"

#include "game/songs/TextFields.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numeric>

namespace game::songs {
namespace {

[[noreturn]] void Refuse(const std::string& file, int line, const std::string& problem) {
    throw ImportError(file + ": line " + std::to_string(line) + ": " + problem);
}

double Number(const std::string& text, const std::string& file, int line, const std::string& what) {
    double v = 0;
    if (!ParseDouble(Trim(text), v)) {
        Refuse(file, line, what + " '" + Trim(text) + "' is not a number");
    }
    return v;
}

} // namespace

OsuDifficulty ReadOsuMania(std::string_view text, const std::string& fileName, const std::string& folder) {
    OsuDifficulty out;
    std::string section;
    // -1 stands for a Mode not seen yet, which lets the refusal below tell a missing one from a
    // wrong one.
    int mode = -1, modeLine = 0;
    std::string modeText;
    double keys = -1;
    int keysLine = 0;
    bool firstTiming = true;
    std::string audio;
    int lineNo = 0;
    for (const std::string& raw : Split(text, '\n')) {
        ++lineNo;
        const std::string line = Trim(raw);
        if (line.empty() || line.starts_with("//")) {
            continue;
        }
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        if (section == "General" || section == "Metadata" || section == "Difficulty") {
            // Only the first colon separates key from value, so a title such as "A: B" keeps its
            // own.
            const auto colon = line.find(':');
            if (colon == std::string::npos) {
                continue;
            }
            const std::string key = Trim(line.substr(0, colon));
            const std::string value = Trim(line.substr(colon + 1));
            if (key == "AudioFilename") {
                audio = value;
            } else if (key == "AudioLeadIn") {
                // Milliseconds become seconds, and a negative lead-in becomes 0: 1500 gives 1.5.
                out.chart.leadIn = std::max(0.0, Number(value, fileName, lineNo, "AudioLeadIn") / 1000.0);
            } else if (key == "Mode") {
                // Any number is read, but only a whole one in range is a mode (1e88 is not 3).
                const double read = Number(value, fileName, lineNo, "Mode");
                // The range is tested before the cast because converting a double that does not
                // fit an int is undefined. Anything unusable, such as 3.5, becomes 99 and is
                // refused like any other wrong mode, with modeText keeping the authored spelling
                // for the message.
                mode = read >= 0 && read <= 99 && read == std::floor(read) ? static_cast<int>(read) : 99;
                modeText = value;
                modeLine = lineNo;
            } else if (key == "CircleSize") {
                keys = Number(value, fileName, lineNo, "CircleSize");
                keysLine = lineNo;
            } else if (key == "Title") {
                out.title = value;
            } else if (key == "Artist") {
                out.artist = value;
            } else if (key == "Version") {
                out.chart.label = value;
            }
        } else if (section == "TimingPoints" && firstTiming) {
            const std::vector<std::string> f = Split(line, ',');
            if (f.size() >= 2) {
                const double beatLength = Number(f[1], fileName, lineNo, "beat length");
                // The seventh field is 0 for an inherited point, which carries no tempo of its
                // own; shorter lines without that field count as uninherited.
                const bool uninherited = f.size() < 7 || Trim(f[6]) != "0";
                if (uninherited && beatLength > 0) {
                    // The beat length is in milliseconds, so 500 gives 60000 / 500 = 120 bpm. The
                    // flag is cleared only here, so skipped points do not end the search for the
                    // first tempo.
                    out.chart.bpm = std::clamp(60000.0 / beatLength, 1.0, 2000.0);
                    firstTiming = false;
                }
            }
        } else if (section == "HitObjects") {
            // Tested before the object is parsed, so a beatmap of another mode is refused for its
            // mode and not for an object line that looks odd.
            if (mode != 3) {
                Refuse(fileName, modeLine,
                       mode < 0 ? "Mode is missing: only osu!mania (Mode: 3) can be imported"
                                : "Mode " + modeText + " is not osu!mania (Mode: 3)");
            }
            if (keys != 4) {
                Refuse(fileName, keysLine,
                       "CircleSize " + (keys < 0 ? std::string("is missing") : Trim(std::to_string(keys))) +
                           ": only 4-key beatmaps (CircleSize: 4) can be imported");
            }
            const std::vector<std::string> f = Split(line, ',');
            if (f.size() < 5) {
                Refuse(fileName, lineNo, "a hit object is x,y,time,type,hitSound[,params]");
            }
            const double x = Number(f[0], fileName, lineNo, "x");
            const double time = Number(f[2], fileName, lineNo, "time");
            const double type = Number(f[3], fileName, lineNo, "type");
            if (x < 0 || x > 512) {
                Refuse(fileName, lineNo, "x " + Trim(f[0]) + " is outside 0..512");
            }
            if (time < 0) {
                Refuse(fileName, lineNo, "time " + Trim(f[2]) + " is before the audio starts");
            }
            // The negated range also catches NaN, for which both comparisons are false. After this
            // the cast for the bit test is exact.
            if (!(type >= 0 && type <= 255) || type != std::floor(type)) {
                Refuse(fileName, lineNo, "type " + Trim(f[3]) + " is not a whole number 0..255");
            }
            RawNote note;
            note.timeMs = time;
            // Each lane is 512 / 4 = 128 units wide: x 64 gives lane 0 and x 192 lane 1. The
            // allowed edge x = 512 computes to 4, and the clamp brings it back to 3.
            note.pos = std::clamp(static_cast<int>(std::floor(x * 4 / 512)), 0, 3);
            note.where = "line " + std::to_string(lineNo);
            // Bit 128 marks an osu!mania hold; without it the note keeps holdMs 0 and is a tap.
            if ((static_cast<long long>(type) & 128) != 0) {
                if (f.size() < 6) {
                    Refuse(fileName, lineNo, "a hold needs its end time (x,y,time,type,hitSound,end:...)");
                }
                // The end time shares its field with colon-separated sample data, so only the part
                // before the first colon is read. An end equal to the start passes and leaves a
                // tap.
                const double end = Number(Split(f[5], ':').front(), fileName, lineNo, "hold end");
                if (end < time) {
                    Refuse(fileName, lineNo, "the hold ends at " + Trim(f[5]) + ", before it starts");
                }
                note.holdMs = end - time;
            }
            out.chart.notes.push_back(std::move(note));
            if (static_cast<int>(out.chart.notes.size()) > Limits::NotesPerDifficulty) {
                Refuse(fileName, lineNo,
                       "more than " + std::to_string(Limits::NotesPerDifficulty) +
                           " notes (the limit for one difficulty)");
            }
        }
    }
    // A file without a single hit object line never reaches the checks inside the loop, so both
    // are repeated here.
    if (mode != 3) {
        Refuse(fileName, modeLine, "only osu!mania beatmaps (Mode: 3) can be imported");
    }
    if (keys != 4) {
        Refuse(fileName, keysLine, "only 4-key beatmaps (CircleSize: 4) can be imported");
    }
    // The density below takes the first and last notes as the chart's span, so the order must be
    // right by then. The stable sort keeps notes of equal time in file order.
    std::stable_sort(out.chart.notes.begin(), out.chart.notes.end(),
                     [](const RawNote& a, const RawNote& b) { return a.timeMs < b.timeMs; });
    if (out.chart.notes.size() >= 2) {
        // The span is in minutes and counts as at least one second: two notes 500 ms apart give 2
        // / (1/60) = 120 per minute instead of 240, and notes all at one time do not divide by
        // zero.
        const double span = (out.chart.notes.back().timeMs - out.chart.notes.front().timeMs) / 60000.0;
        out.density = double(out.chart.notes.size()) / std::max(span, 1.0 / 60.0);
    } else {
        out.density = double(out.chart.notes.size());
    }
    if (!audio.empty()) {
        out.audioPath = (std::filesystem::path(folder) / audio).string();
    }
    return out;
}

ReadSong CombineOsuDifficulties(std::vector<OsuDifficulty> difficulties, std::vector<std::string> files) {
    ReadSong song;
    song.format = "osu";
    song.chartFiles = std::move(files);
    if (difficulties.empty()) {
        return song;
    }
    std::stable_sort(difficulties.begin(), difficulties.end(),
                     [](const OsuDifficulty& a, const OsuDifficulty& b) { return a.density < b.density; });
    // After the sort the last entry is the densest, and it supplies the title, artist and audio
    // for the whole song.
    song.title = difficulties.back().title;
    song.artist = difficulties.back().artist;
    song.audioPath = difficulties.back().audioPath;
    const std::size_t n = difficulties.size();
    if (n == 1) {
        song.charts[1] = std::move(difficulties[0].chart);
    } else if (n == 2) {
        song.charts[0] = std::move(difficulties[0].chart);
        song.charts[2] = std::move(difficulties[1].chart);
    } else {
        // From three difficulties up, 0, n / 2 and n - 1 are different indices, so no chart is
        // moved twice: n = 3 uses 0, 1, 2 and n = 4 uses 0, 2, 3.
        song.charts[0] = std::move(difficulties[0].chart);
        song.charts[1] = std::move(difficulties[n / 2].chart);
        song.charts[2] = std::move(difficulties[n - 1].chart);
    }
    return song;
}

} // namespace game::songs
