#include "tools/songgen/Charter.h"

#include "tools/songgen/ChartTiming.h"
#include "tools/songgen/Format.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace songgen {
namespace {

// What a difficulty takes from a sung line.
struct Rule {
    int grid = 1;       ///< onsets must sit on multiples of this many sixteenths
    int minGap = 1;     ///< sixteenths between two taken notes of the line
    int holdMin = 1000; ///< notes written at least this long (sixteenths) become holds
    int maxJump = 3;    ///< lanes the target may have to move between two notes
};

Rule RuleFor(int difficulty, double secondsPerStep) {
    const double beat = secondsPerStep * StepsPerBeat;
    Rule r;
    if (difficulty == 0) {
        // About a note every one or two beats, never closer than 0.45 s, no holds, neighbouring lanes.
        r.grid = 4;
        r.minGap = 4 * std::max(1, static_cast<int>(std::ceil(0.45 / beat - 1e-9)));
        r.maxJump = 1;
    } else if (difficulty == 1) {
        // About one a beat: beats and the odd off-beat eighth, holds on half notes, jumps of two.
        r.grid = 2;
        const int gap = static_cast<int>(std::ceil(0.3 / secondsPerStep - 1e-9));
        r.minGap = std::max(2, gap + gap % 2);
        r.holdMin = 8;
        r.maxJump = 2;
    } else {
        // Everything the lead sings down to sixteenths (never closer than 0.11 s), holds from a dotted
        // quarter.
        r.grid = 1;
        r.minGap = std::max(1, static_cast<int>(std::ceil(0.11 / secondsPerStep - 1e-9)));
        r.holdMin = 6;
        r.maxJump = 3;
    }
    return r;
}

// The block letter and the bar's place in its block, for every bar of the form.
std::vector<std::pair<char, int>> BarKinds(const std::string& form) {
    std::vector<std::pair<char, int>> out;
    for (char k : form) {
        const int n = k == 'I' || k == 'O' ? 2 : 4;
        for (int i = 0; i < n; ++i) {
            out.push_back({k, i});
        }
    }
    return out;
}

struct Taken {
    const LineNote* note;
    int lane;
};

// The notes of `line` (by index, from `from`) that a difficulty takes; each difficulty picks from
// the one above it, so EASY is a subset of NORMAL and NORMAL of HARD.
std::vector<int> Select(const std::vector<LineNote>& line, const std::vector<int>& from, const Rule& rule) {
    std::vector<int> out;
    int lastStep = -1000;
    for (std::size_t k = 0; k < from.size(); ++k) {
        const LineNote& n = line[from[k]];
        if (!n.autoSing) {
            const int gap = n.step - lastStep;
            if (n.step % rule.grid != 0 || gap < rule.minGap) {
                continue;
            }
            const int nextGap = k + 1 < from.size() ? line[from[k + 1]].step - n.step : StepsPerBar;
            if (rule.grid == 2 && n.step % StepsPerBeat != 0 && nextGap < StepsPerBeat) {
                continue; // NORMAL takes an off-beat only where it ends a figure, so about one a beat
            }
            if (rule.grid == 4 && n.step % (2 * StepsPerBeat) != 0 && gap < 2 * StepsPerBeat) {
                continue; // EASY: the strong beats, and a weak beat only after two quiet beats
            }
        }
        out.push_back(from[k]);
        lastStep = n.step;
    }
    return out;
}

// Drops every other note off the half-bar beats (then any) until fewer than `limit` remain, for a
// melody so plain that the easier pick would equal the harder one.
void Thin(const std::vector<LineNote>& line, std::vector<int>& picked, std::size_t limit) {
    for (int pass = 0; picked.size() >= limit && pass < 8; ++pass) {
        std::vector<int> kept;
        bool drop = false;
        for (int i : picked) {
            const bool weak = pass >= 2 || line[i].step % (2 * StepsPerBeat) != 0;
            if (!line[i].autoSing && weak && (drop = !drop)) {
                continue;
            }
            kept.push_back(i);
        }
        picked = kept;
    }
}

// Lanes follow the line's contour: a step moves one lane, a third two, a leap across the field,
// limited by what the difficulty allows, bouncing off the edges.
std::vector<Taken> Lanes(const std::vector<LineNote>& line, const std::vector<int>& picked, int maxJump,
                         int startLane) {
    std::vector<Taken> out;
    int lane = startLane;
    int lastDegree = 0;
    for (int i : picked) {
        const LineNote& n = line[i];
        if (!out.empty()) {
            const int delta = n.degree - lastDegree;
            const int size = std::abs(delta);
            const int move = std::min(size == 0 ? 0 : size == 1 ? 1 : size <= 3 ? 2 : 3, maxJump);
            const int dir = delta > 0 ? 1 : -1;
            int next = lane + dir * move;
            if (next < 0 || next > 3) {
                next = lane - dir * move;
            }
            lane = std::clamp(next, 0, 3);
        }
        out.push_back({&n, lane});
        lastDegree = n.degree;
    }
    return out;
}

// The picks of all three difficulties for one line, hardest first.
std::array<std::vector<int>, 3> Picks(const std::vector<LineNote>& line, double sps, bool strict) {
    std::vector<int> all(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        all[i] = static_cast<int>(i);
    }
    std::array<std::vector<int>, 3> p;
    p[2] = Select(line, all, RuleFor(2, sps));
    p[1] = Select(line, p[2], RuleFor(1, sps));
    if (strict) {
        Thin(line, p[1], p[2].size());
    }
    p[0] = Select(line, p[1], RuleFor(0, sps));
    if (strict) {
        Thin(line, p[0], p[1].size());
    }
    return p;
}

} // namespace

int Chart::PlayerNotes() const {
    int count = 0;
    for (std::size_t s = 0; s < sections.size(); ++s) {
        for (const ChartNote& n : sections[s]) {
            count += (mustHit[s] && n.pos < 4) || (!mustHit[s] && n.pos > 3) ? 1 : 0;
        }
    }
    return count;
}

std::array<Chart, 3> MakeCharts(const Composition& song, double heat) {
    const double sps = song.SecondsPerStep();
    const auto kinds = BarKinds(song.form);
    const auto leadPicks = Picks(song.lead, sps, true);
    const auto counterPicks = Picks(song.counter, sps, false);
    std::array<Chart, 3> charts;
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        Chart& chart = charts[difficulty];
        chart.bpm = song.tempo;
        const double baseSpeed[] = {1.1, 1.4, 1.8};
        const double heatSpeed[] = {0.25, 0.35, 0.45};
        chart.speed = std::round((baseSpeed[difficulty] + heatSpeed[difficulty] * heat) * 100) / 100;
        chart.mustHit = song.mustHit;
        chart.sections.assign(song.bars, {});
        const Rule rule = RuleFor(difficulty, sps);

        auto add = [&](const Taken& t, bool player) {
            const LineNote& n = *t.note;
            const int bar = n.step / StepsPerBar;
            const bool mh = song.mustHit[bar];
            ChartNote c;
            c.step = n.step;
            c.clipSeconds = n.step * sps;
            c.holdMs = n.len >= rule.holdMin ? static_cast<int>(std::lround((n.len - 2) * sps * 1000)) : 0;
            if (player) {
                c.pos = n.autoSing ? -std::max(1, t.lane) : mh ? t.lane : t.lane + 4;
            } else {
                c.pos = mh ? t.lane + 4 : t.lane;
            }
            chart.sections[bar].push_back(c);
        };
        for (const Taken& t : Lanes(song.lead, leadPicks[difficulty], rule.maxJump, 1)) {
            add(t, true);
        }
        int bridgeOpened = -1;
        for (const Taken& t : Lanes(song.counter, counterPicks[difficulty], rule.maxJump, 2)) {
            add(t, false);
            const int bar = t.note->step / StepsPerBar;
            const auto [kind, inBlock] = kinds[bar];
            if (kind == 'C' && inBlock == 0 && bridgeOpened != bar) {
                // The bridge opens with the opponent alone on the left lane, written the short way.
                bridgeOpened = bar;
                chart.sections[bar].back().pos = -4;
            }
        }
        for (auto& section : chart.sections) {
            std::stable_sort(section.begin(), section.end(),
                             [](const ChartNote& a, const ChartNote& b) { return a.step < b.step; });
        }
    }
    return charts;
}

std::string WriteChart(const Chart& chart) {
    std::string s = "{\"song\": {\"noteDelay\": 0, \"startTime\": 0, \"endTime\": 0, \"bpm\": " +
                    std::to_string(chart.bpm) + ", \"speed\": " + Num(chart.speed, 2) + ", \"notes\": [\n";
    for (std::size_t i = 0; i < chart.sections.size(); ++i) {
        const auto& notes = chart.sections[i];
        std::string raw, data;
        for (std::size_t k = 0; k < notes.size(); ++k) {
            const ChartNote& n = notes[k];
            const std::string hold = std::to_string(n.holdMs);
            raw += (k ? ", " : "") + std::string("[") + Num(n.clipSeconds * 1000, 2) + ", " +
                   std::to_string(n.pos) + ", " + hold + "]";
            data += (k ? ", " : "") + std::string("{\"timeStart\": ") +
                    Num(ReleaseTime(n.clipSeconds, chart.speed), 4) + ", \"pos\": " + std::to_string(n.pos) +
                    ", \"length\": " + hold + "}";
        }
        s += "{\"lengthInSteps\": 16, \"mustHitSection\": " +
             std::string(chart.mustHit[i] ? "true" : "false") + ", \"sectionNotes\": [" + raw +
             "], \"sectionData\": [" + data + "]}";
        s += i + 1 < chart.sections.size() ? ",\n" : "\n";
    }
    s += "]}}\n";
    return s;
}

} // namespace songgen
