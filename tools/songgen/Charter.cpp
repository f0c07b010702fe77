#include "tools/songgen/Charter.h"

#include "tools/songgen/ChartTiming.h"
#include "tools/songgen/Format.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace songgen {
namespace {

// The lanes a chart spreads its notes over, and the last of them.
constexpr int LaneCount = static_cast<int>(game::NoteGeometry::LaneCount);
constexpr int LastLane = LaneCount - 1;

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
            if (next < 0 || next > LastLane) {
                next = lane - dir * move;
            }
            lane = std::clamp(next, 0, LastLane);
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

// Scroll speed of a difficulty; later songs of the story scroll faster.
double ChartSpeed(int difficulty, double heat) {
    const double baseSpeed[] = {1.1, 1.4, 1.8};
    const double heatSpeed[] = {0.25, 0.35, 0.45};
    return std::round((baseSpeed[difficulty] + heatSpeed[difficulty] * heat) * 100) / 100;
}

// ---- The player's line of a full song: every part of the music, not only the lead ----

// A moment of the music a player note may sit on: the most prominent part that starts a sound
// on that sixteenth.
struct Onset {
    int step = 0;
    int len = 1; ///< sixteenths the sound is written for
    int pitch = 60;
    int part = 0; ///< 0 lead, 1 counter-line, 2 bass, 3 chords
    bool autoSing = false;
};

std::vector<Onset> MusicOnsets(const Composition& song) {
    std::vector<Onset> at(static_cast<std::size_t>(song.bars * StepsPerBar));
    std::vector<bool> taken(at.size(), false);
    auto offer = [&](int step, int len, int pitch, int part, bool autoSing) {
        if (step < StepsPerBar || step >= static_cast<int>(at.size())) {
            return; // the first bar is the lead-in: the player finds the target first
        }
        Onset& o = at[static_cast<std::size_t>(step)];
        if (!taken[static_cast<std::size_t>(step)] || part < o.part) {
            o = {step, len, pitch, part, autoSing};
            taken[static_cast<std::size_t>(step)] = true;
        } else if (part == o.part) {
            o.len = std::max(o.len, len); // a chord: its longest note
        }
    };
    for (const LineNote& n : song.lead) {
        offer(n.step, n.len, song.Pitch(n.degree, 0), 0, n.autoSing);
    }
    for (const LineNote& n : song.counter) {
        offer(n.step, n.len, song.Pitch(n.degree, -1), 1, false);
    }
    for (const PitchedNote& n : song.bass) {
        offer(n.step, n.len, n.pitch, 2, false);
    }
    for (const PitchedNote& n : song.chords) {
        offer(n.step, n.len, n.pitch, 3, false);
    }
    std::vector<Onset> out;
    for (std::size_t i = 0; i < at.size(); ++i) {
        if (taken[i]) {
            out.push_back(at[i]);
        }
    }
    return out;
}

// What a difficulty takes from the music for the player.
struct FullRule {
    int grid = 1;          ///< onsets on multiples of this many sixteenths
    double minGap = 0.15;  ///< seconds between two player notes
    int holdMin = 1000;    ///< sung notes written at least this long (sixteenths) become holds...
    int holdMax = 8;       ///< ...held for at most this many sixteenths
    int maxJump = 3;       ///< lanes between two notes
    double holdRest = 0.2; ///< seconds between a hold's end and the next note
};

FullRule FullRuleFor(int difficulty, double secondsPerStep) {
    FullRule r;
    const double beat = secondsPerStep * StepsPerBeat;
    if (difficulty == 0) {
        // The beats, about one a second (the whole beats nearest to a second apart), no holds,
        // neighbouring lanes.
        r.grid = 4;
        const int beats = std::max(1, static_cast<int>(std::lround(1.0 / beat)));
        r.minGap = std::max(0.6, beats * beat) - 1e-6;
        r.maxJump = 1;
    } else if (difficulty == 1) {
        // Beats and off-beat eighths, never closer than 0.36 s (0.3 s where an eighth is that long),
        // holds on half notes, jumps of two.
        r.grid = 2;
        r.minGap = beat / 2 >= 0.3 ? 0.3 : 0.36;
        r.holdMin = 8;
        r.holdMax = 8;
        r.maxJump = 2;
        r.holdRest = 0.3;
    } else {
        // Down to sixteenths, never closer than 0.2 s (0.17 s in a slow song, whose sixteenths
        // would otherwise never follow each other), runs across the lanes, holds from a dotted
        // quarter, leaps of three.
        r.grid = 1;
        r.minGap = beat >= 0.6 ? 0.17 : 0.2;
        r.holdMin = 6;
        r.holdMax = 6;
        r.maxJump = 3;
    }
    return r;
}

struct PlayerPick {
    Onset onset;
    int holdMs = 0;
};

// Seconds after its arrival that a hold keeps the target: the longer of its written length and
// the time its trail takes to pass the target line (the match ends a hold when the trail's end
// is half a unit below the line).
double HoldSeconds(int holdMs, int bpm, double speed) {
    if (holdMs <= 0) {
        return 0;
    }
    const double beats = holdMs * bpm / 60000.0;
    const double trail = (0.5 + 2 * beats) / (game::NoteGeometry::SpeedMoveDefault * speed);
    return std::max(holdMs / 1000.0, trail);
}

// Greedy in time order: an onset on the grid, far enough after the previous note (or after the
// end of the previous hold). Self-sung notes of the outro always go in.
std::vector<PlayerPick> SelectFull(const std::vector<Onset>& from, const FullRule& rule, double sps, int bpm,
                                   double speed) {
    std::vector<PlayerPick> out;
    double freeAt = -1000; // clip seconds from which the next note may come
    for (std::size_t k = 0; k < from.size(); ++k) {
        const Onset& o = from[k];
        const double clip = o.step * sps;
        if (!o.autoSing && (o.step % rule.grid != 0 || clip < freeAt - 1e-9)) {
            continue;
        }
        PlayerPick p{o, 0};
        double end = clip;
        if (!o.autoSing && o.part <= 1 && o.len >= rule.holdMin) {
            p.holdMs = static_cast<int>(std::lround((std::min(o.len, rule.holdMax) - 2) * sps * 1000));
            end = clip + HoldSeconds(p.holdMs, bpm, speed);
        }
        out.push_back(p);
        freeAt = std::max(clip + rule.minGap, end + (p.holdMs > 0 ? rule.holdRest : 0));
    }
    return out;
}

// Lanes: within one part the pitch contour (a step one lane, a third two, a leap across), across
// parts a run that keeps going one way; never more than the difficulty allows nor more than two
// lanes per tenth of a second since the previous note ended, bouncing off the edges.
std::vector<int> FullLanes(const std::vector<PlayerPick>& picks, const FullRule& rule, double sps, int bpm,
                           double speed) {
    std::vector<int> lanes;
    int lane = 1, dir = 1, same = 0;
    double prevEnd = 0;
    const Onset* prev = nullptr;
    for (const PlayerPick& p : picks) {
        const double clip = p.onset.step * sps;
        if (prev) {
            int move = 1;
            if (prev->part == p.onset.part) {
                const int delta = p.onset.pitch - prev->pitch;
                const int size = std::abs(delta);
                move = size == 0 ? 0 : size <= 2 ? 1 : size <= 5 ? 2 : 3;
                if (delta != 0) {
                    dir = delta > 0 ? 1 : -1;
                }
            }
            if (move == 0 && ++same >= 2) {
                move = 1; // a third note on one lane moves on
            }
            const int reach = static_cast<int>(std::floor((clip - prevEnd) / 0.05 + 1e-9));
            move = std::min({move, rule.maxJump, std::max(1, reach)});
            int next = lane + dir * move;
            if (next < 0 || next > LastLane) {
                dir = -dir;
                next = lane + dir * move;
            }
            next = std::clamp(next, 0, LastLane);
            same = next == lane ? same : 0;
            lane = next;
        }
        lanes.push_back(lane);
        prev = &p.onset;
        prevEnd = clip + HoldSeconds(p.holdMs, bpm, speed);
    }
    return lanes;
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

std::array<Chart, 3> MakeCharts(const Composition& song, double heat, bool gentle) {
    const double sps = song.SecondsPerStep();
    const auto kinds = BarKinds(song.form);
    const auto onsets = gentle ? std::vector<Onset>{} : MusicOnsets(song);
    // The player's picks, hardest first; an easier difficulty that would not be clearly sparser
    // than the one above it spaces its notes out further.
    std::array<FullRule, 3> fullRules;
    std::array<std::vector<PlayerPick>, 3> fullPicks;
    for (int difficulty = 2; difficulty >= 0 && !gentle; --difficulty) {
        const double speed = ChartSpeed(difficulty, heat);
        FullRule& rule = fullRules[difficulty] = FullRuleFor(difficulty, sps);
        for (int widen = 0; widen < 8; ++widen) {
            fullPicks[difficulty] = SelectFull(onsets, rule, sps, song.tempo, speed);
            if (difficulty == 2 || fullPicks[difficulty].size() * 5 < fullPicks[difficulty + 1].size() * 4) {
                break;
            }
            rule.minGap += rule.grid * sps;
        }
    }
    const auto leadPicks = Picks(song.lead, sps, true);
    const auto counterPicks = Picks(song.counter, sps, false);
    std::array<Chart, 3> charts;
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        Chart& chart = charts[difficulty];
        chart.bpm = song.tempo;
        chart.speed = ChartSpeed(difficulty, heat);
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
                c.pos = n.autoSing ? -std::max(1, t.lane) : mh ? t.lane : t.lane + LaneCount;
            } else {
                c.pos = mh ? t.lane + LaneCount : t.lane;
            }
            chart.sections[bar].push_back(c);
        };
        if (gentle) {
            for (const Taken& t : Lanes(song.lead, leadPicks[difficulty], rule.maxJump, 1)) {
                add(t, true);
            }
        } else {
            const auto& picks = fullPicks[difficulty];
            const auto lanes = FullLanes(picks, fullRules[difficulty], sps, chart.bpm, chart.speed);
            for (std::size_t k = 0; k < picks.size(); ++k) {
                const Onset& o = picks[k].onset;
                const int bar = o.step / StepsPerBar;
                ChartNote c;
                c.step = o.step;
                c.clipSeconds = o.step * sps;
                c.holdMs = picks[k].holdMs;
                c.pos = o.autoSing          ? -std::max(1, lanes[k])
                        : song.mustHit[bar] ? lanes[k]
                                            : lanes[k] + LaneCount;
                chart.sections[bar].push_back(c);
            }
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
