#include "game/songs/ChartBuilder.h"

#include "game/content/ChartLoader.h"
#include "game/content/ChartMath.h"
#include "game/content/NoteGeometry.h"
#include "game/gameplay/ObjectMove.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game::songs {
namespace {

constexpr double FrameMs = 1000.0 / 60.0;
// Notes closer than this to the first of a group count as played at once.
constexpr double TogetherMs = 2 * FrameMs;

struct Candidate {
    const RawNote* note;
    int lane;
    bool hold;
};

// Beats of hold the game needs so that a hold of `holdMs` ends when it was authored to.
double HoldBeatsFor(double holdMs, double speed) {
    const double fall = NoteGeometry::SpeedMoveDefault * speed; // world units per second
    return (fall * holdMs / 1000.0 - (NoteGeometry::TargetY - ObjectMove::PassY)) / 2.0;
}

} // namespace

BuiltChart BuildChart(const RawChart& raw, SkipCounts& skipped) {
    const double speed = std::clamp(raw.speed, 0.5, 6.0);
    std::vector<const RawNote*> sorted;
    sorted.reserve(raw.notes.size());
    for (const RawNote& n : raw.notes) {
        sorted.push_back(&n);
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const RawNote* a, const RawNote* b) { return a->timeMs < b->timeMs; });

    // Player notes: one target.
    std::vector<const RawNote*> kept;
    std::vector<const RawNote*> others;
    double previousLane = 1.5; // the target starts at the centre
    double busyUntil = -std::numeric_limits<double>::infinity();
    std::size_t i = 0;
    std::vector<Candidate> group;
    while (i < sorted.size()) {
        const RawNote& first = *sorted[i];
        if (!ChartMath::ReadLaneCode(first.pos, first.mustHit).ownerIsPlayer) {
            others.push_back(&first);
            ++i;
            continue;
        }
        group.clear();
        // The first note always joins its group: at a time so large that adding TogetherMs
        // changes nothing, the test below alone would take no note and never move on.
        const std::size_t groupStart = i;
        for (; i < sorted.size() && (i == groupStart || sorted[i]->timeMs < first.timeMs + TogetherMs); ++i) {
            const LaneReading r = ChartMath::ReadLaneCode(sorted[i]->pos, sorted[i]->mustHit);
            if (!r.ownerIsPlayer) {
                others.push_back(sorted[i]);
                continue;
            }
            const bool hold = HoldBeatsFor(sorted[i]->holdMs, speed) > 0;
            if (sorted[i]->timeMs < busyUntil) {
                ++skipped.unplayable;
                continue;
            }
            group.push_back({sorted[i], r.lane, hold});
        }
        if (group.empty()) {
            continue;
        }
        std::stable_sort(group.begin(), group.end(), [&](const Candidate& a, const Candidate& b) {
            return std::fabs(a.lane - previousLane) < std::fabs(b.lane - previousLane);
        });
        const Candidate& lead = group.front();
        const Candidate* partner = nullptr;
        if (!lead.hold) {
            for (std::size_t g = 1; g < group.size(); ++g) {
                if (!group[g].hold && std::abs(group[g].lane - lead.lane) == 1) {
                    partner = &group[g];
                    break;
                }
            }
        }
        skipped.unplayable += static_cast<int>(group.size()) - (partner ? 2 : 1);
        kept.push_back(lead.note);
        double end = lead.note->timeMs + (lead.hold ? lead.note->holdMs : 0);
        previousLane = lead.lane;
        if (partner) {
            kept.push_back(partner->note);
            previousLane = (lead.lane + partner->lane) / 2.0;
            end = std::max(end, partner->note->timeMs);
        }
        busyUntil = end + TogetherMs;
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const RawNote* a, const RawNote* b) { return a->timeMs < b->timeMs; });

    // Opponent notes only where a frame is free: the match releases one note a frame.
    std::vector<const RawNote*> all = kept;
    {
        std::size_t k = 0;
        double lastOther = -std::numeric_limits<double>::infinity();
        for (const RawNote* o : others) {
            while (k < kept.size() && kept[k]->timeMs < o->timeMs - 1.5 * FrameMs) {
                ++k;
            }
            const bool nearPlayer = k < kept.size() && kept[k]->timeMs <= o->timeMs + 1.5 * FrameMs;
            if (nearPlayer || o->timeMs < lastOther + 1.5 * FrameMs) {
                ++skipped.crowded;
                continue;
            }
            lastOther = o->timeMs;
            all.push_back(o);
        }
    }
    std::stable_sort(all.begin(), all.end(),
                     [](const RawNote* a, const RawNote* b) { return a->timeMs < b->timeMs; });

    // Release times; the audio waits when the first note needs more than the countdown.
    double noteDelay = raw.leadIn;
    const double travel = NoteGeometry::TravelSeconds(speed);
    if (!all.empty()) {
        const double firstRelease = all.front()->timeMs / 1000.0 - travel +
                                    NoteGeometry::AudioDelay(noteDelay, speed) - raw.startTime;
        if (firstRelease < 0) {
            noteDelay -= firstRelease;
        }
    }
    const double offset = -travel + NoteGeometry::AudioDelay(noteDelay, speed) - raw.startTime;

    nlohmann::json sections = nlohmann::json::array();
    nlohmann::json raws, data;
    bool sectionMustHit = true;
    const auto flush = [&] {
        if (!data.empty()) {
            sections.push_back({{"lengthInSteps", 16},
                                {"mustHitSection", sectionMustHit},
                                {"sectionNotes", raws},
                                {"sectionData", data}});
        }
        raws = nlohmann::json::array();
        data = nlohmann::json::array();
    };
    flush();
    // The match releases one note a frame, on the first frame at or after its time: of notes
    // closer than a frame, the earlier ones go a frame sooner, so that each reaches the line
    // within a frame of its time instead of queueing behind the other.
    std::vector<double> release(all.size());
    for (std::size_t k = 0; k < all.size(); ++k) {
        release[k] = std::max(0.0, all[k]->timeMs / 1000.0 + offset);
    }
    for (std::size_t k = all.size(); k-- > 1;) {
        if (release[k - 1] > release[k] - FrameMs / 1000.0) {
            release[k - 1] = std::max(0.0, release[k] - FrameMs / 1000.0);
        }
    }
    std::size_t index = 0;
    for (const RawNote* n : all) {
        if (n->mustHit != sectionMustHit) {
            flush();
            sectionMustHit = n->mustHit;
        }
        const double beats = HoldBeatsFor(n->holdMs, speed);
        const double length = n->holdMs > 0 && beats > 0 ? beats * 60000.0 / raw.bpm : 0.0;
        raws.push_back({n->timeMs, n->pos, n->holdMs});
        data.push_back({{"timeStart", release[index++]}, {"pos", n->pos}, {"length", length}});
    }
    flush();

    BuiltChart built;
    built.chart = {{"song",
                    {{"noteDelay", noteDelay},
                     {"startTime", raw.startTime},
                     {"endTime", 0},
                     {"bpm", raw.bpm},
                     {"speed", speed},
                     {"notes", sections}}}};
    const ChartLoadResult check = LoadChart(built.chart.dump(), "converted chart");
    if (!check) {
        throw ImportError(check.error);
    }
    built.playerNotes = ChartMath::PlayerNoteCount(*check.song);
    built.shiftedBy = noteDelay - raw.leadIn;
    built.earliest = all.empty() ? nullptr : all.front();
    return built;
}

} // namespace game::songs
