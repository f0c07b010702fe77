#include "game/songs/PracticeSpeed.h"

#include "engine/audio/TimeStretch.h"
#include "game/content/ChartMath.h"
#include "game/content/NoteGeometry.h"
#include "game/gameplay/ObjectMove.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace game::songs::PracticeSpeed {

std::vector<double> Offered() {
    if (!engine::CanTimeStretch()) {
        return {1.0};
    }
    return {1.0, 0.75, 0.5};
}

std::string Label(double speed) {
    char text[16];
    std::snprintf(text, sizeof text, "%gx", speed);
    return text;
}

Song ChartAt(const Song& chart, double speed) {
    if (speed == 1.0) {
        return chart;
    }
    Song out = chart;
    const double delay = ChartMath::AudioDelay(chart);
    const double travel = ChartMath::ChartTravelSeconds(chart.speed);
    // A note reaches the target line at match clock `hit`, music position hit - delay + startTime;
    // in the stretched music that position is divided by the speed, so the clock reads
    // (hit - delay) / speed + delay there.
    const auto stretched = [&](double clock) { return (clock - delay) / speed + delay; };
    double firstHit = std::numeric_limits<double>::infinity();
    double firstStretched = firstHit;
    for (const Notes& section : chart.notes) {
        for (const SectionNotes& note : section.sectionData) {
            firstHit = std::min(firstHit, double(note.timeStart) + travel);
            firstStretched = std::min(firstStretched, stretched(double(note.timeStart) + travel));
        }
    }
    // A note authored before the music starts would come sooner when slowed: the music waits.
    const double shift = std::isfinite(firstHit) ? std::max(0.0, firstHit - firstStretched) : 0.0;
    out.noteDelay = static_cast<float>(chart.noteDelay + shift);
    out.startTime = static_cast<float>(chart.startTime / speed);
    if (chart.endTime > 0) {
        out.endTime = static_cast<float>(stretched(chart.endTime) + shift);
    }
    out.bpm = static_cast<float>(chart.bpm * speed);
    // The hold rule: a hold of B beats lasts (2B + (target line - pass line)) / fall speed
    // seconds; it must last 1 / speed as long.
    const double fall = NoteGeometry::SpeedMoveDefault * chart.speed;
    const double pass = NoteGeometry::TargetY - ObjectMove::PassY;
    for (std::size_t s = 0; s < out.notes.size(); ++s) {
        for (std::size_t n = 0; n < out.notes[s].sectionData.size(); ++n) {
            const SectionNotes& from = chart.notes[s].sectionData[n];
            SectionNotes& to = out.notes[s].sectionData[n];
            to.timeStart = static_cast<float>(stretched(double(from.timeStart) + travel) + shift - travel);
            if (from.length > 0) {
                const double beats = ChartMath::HoldLengthInBeats(from, chart.bpm);
                const double seconds = (2.0 * beats + pass) / fall / speed;
                const double newBeats = std::max(0.0, (seconds * fall - pass) / 2.0);
                to.length = static_cast<float>(newBeats * 60000.0 / out.bpm);
            }
        }
    }
    return out;
}

std::shared_ptr<SongConfig> SongAt(const SongConfig& song, double speed,
                                   const std::filesystem::path& scratchFolder) {
    song.LoadCharts(); // a catalogue song's charts, parsed on first use
    auto copy = std::make_shared<SongConfig>(song);
    if (speed == 1.0) {
        return copy;
    }
    if (song.Music) {
        copy->Music = engine::StretchedClip(*song.Music, speed, scratchFolder);
    }
    for (SongDiff& diff : copy->Datas) {
        diff.SongData = ChartAt(diff.SongData, speed);
        diff.Reward = 0;
    }
    return copy;
}

} // namespace game::songs::PracticeSpeed
