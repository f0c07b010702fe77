/*
 * Derives timing and lane meaning from chart records with functions that keep no state. The timing
 * functions build on each other and on NoteGeometry, up to SoundingTime, which combines release,
 * fall and audio start. The lane functions use `lanes` to split codes between the two sides of a
 * section.
 */
#include "game/content/ChartMath.h"

#include "game/content/NoteGeometry.h"

#include <algorithm>

namespace game::ChartMath {

double Beat(double bpm) {
    // 120 bpm gives 0.83 s, while 80 bpm would give 1.25 s and is capped at 1.
    return std::min(100.0 / bpm, 1.0);
}

double AudioDelay(const Song& song) {
    return NoteGeometry::AudioDelay(song.noteDelay, song.speed);
}

double HoldLengthInBeats(const SectionNotes& note, double bpm) {
    return double(note.length) * bpm / 60000.0;
}

double NoteSpeed(double speedMoveDefault, double chartSpeed) {
    return speedMoveDefault * chartSpeed;
}

double TravelSeconds(double noteSpeed) {
    return NoteGeometry::TravelDistance / noteSpeed;
}

double ChartTravelSeconds(double chartSpeed) {
    return TravelSeconds(NoteSpeed(NoteGeometry::SpeedMoveDefault, chartSpeed));
}

double SoundingTime(const Song& song, const SectionNotes& note) {
    // Released at 10 s, with a 2 s fall, a 1 s audio delay and start position 5 s, a note sounds
    // at 16 s.
    return double(note.timeStart) + ChartTravelSeconds(song.speed) - AudioDelay(song) + song.startTime;
}

bool CountsAsPlayerNote(int pos, bool mustHitSection, int lanes) {
    return mustHitSection ? pos < lanes : pos >= lanes;
}

int PlayerNoteCount(const Song& song, int lanes) {
    int count = 0;
    for (const Notes& section : song.notes) {
        for (const SectionNotes& note : section.sectionData) {
            count += CountsAsPlayerNote(note.pos, section.mustHitSection, lanes) ? 1 : 0;
        }
    }
    return count;
}

LaneReading ReadLaneCode(int pos, bool mustHitSection, int lanes) {
    LaneReading reading;
    bool ownerIsPlayer = mustHitSection;
    int value = pos;
    if (pos >= lanes) {
        value = pos - lanes;
        ownerIsPlayer = !ownerIsPlayer;
    }
    // With 4 lanes, -6 becomes -2: lane 2, and not the player's to hit, whatever mustHitSection
    // says.
    if (pos < 0) {
        ownerIsPlayer = false;
        value = pos > -lanes ? pos : pos + lanes;
    }
    reading.laneValue = value;
    reading.lane = value < 0 ? -value : value;
    reading.ownerIsPlayer = ownerIsPlayer;
    reading.movesPlayerCharacter = value < 0;
    return reading;
}

} // namespace game::ChartMath
