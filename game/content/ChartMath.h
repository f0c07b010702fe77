#pragma once

#include "game/content/ChartRecords.h"
#include "game/content/NoteGeometry.h"

namespace game {

/// What a lane code means in its section.
struct LaneReading {
    /// The lane the note falls in, 0..lanes-1 left to right.
    int lane = 0;
    /// The signed lane value handed to the note (negative: it moves the player's character).
    int laneValue = 0;
    /// The note is visible and can be hit.
    bool ownerIsPlayer = false;
    /// When it passes the target line the player's character sings and the hit counter advances.
    bool movesPlayerCharacter = false;
};

/// The values gameplay derives from a chart, each defined once here.
namespace ChartMath {

/// Countdown beat before a song: min(100 / bpm, 1.0) seconds.
double Beat(double bpm);
/// Seconds from GO to the start of the song's audio: noteDelay + 2 / (speed + 0.15).
double AudioDelay(const Song& song);
/// Hold length of a note in beats: length (ms) × bpm / 60000.
double HoldLengthInBeats(const SectionNotes& note, double bpm);
/// World units per second a note falls: the note template's speedMoveDefault × chart speed.
double NoteSpeed(double speedMoveDefault, double chartSpeed);
/// Seconds from the release line to the target line at `noteSpeed` world units per second.
double TravelSeconds(double noteSpeed);
/// Seconds from release to the target line for a chart speed, with the default note template.
double ChartTravelSeconds(double chartSpeed);
/// Clip position, seconds, at which `note` reaches the target line when `song` opens a match.
double SoundingTime(const Song& song, const SectionNotes& note);

/// With `lanes` lanes (4 shipped), codes 0..lanes-1 name the lanes of the section's owner and
/// lanes..2·lanes-1 the same lanes of the other side; negative codes move the player's character.
inline constexpr int ShippedLanes = static_cast<int>(NoteGeometry::LaneCount);

/// True when the note counts toward the maximum hit count: (mustHit and pos < lanes) or
/// (not mustHit and pos >= lanes); negative codes count inside mustHit sections only.
bool CountsAsPlayerNote(int pos, bool mustHitSection, int lanes = ShippedLanes);
/// Number of notes of the chart that count toward the maximum hit count.
int PlayerNoteCount(const Song& song, int lanes = ShippedLanes);
/// Reads a lane code -(2·lanes-1)..2·lanes-1 as the note scheduler does when it releases the note.
LaneReading ReadLaneCode(int pos, bool mustHitSection, int lanes = ShippedLanes);

} // namespace ChartMath
} // namespace game
