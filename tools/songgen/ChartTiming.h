#pragma once

#include "game/content/NoteGeometry.h"

namespace songgen {

/// Match-clock release time of a note that must be at the target line when the song's clip is at
/// `clipSeconds`: the note falls for the travel time, and the clip starts `AudioDelay` after GO at
/// `startTime`.
constexpr double ReleaseTime(double clipSeconds, double speed, double noteDelay = 0, double startTime = 0) {
    return clipSeconds - game::NoteGeometry::TravelSeconds(speed) +
           game::NoteGeometry::AudioDelay(noteDelay, speed) - startTime;
}

/// The clip position at which a note released at `timeStart` reaches the target line.
constexpr double ClipTimeAtTarget(double timeStart, double speed, double noteDelay = 0,
                                  double startTime = 0) {
    return timeStart + game::NoteGeometry::TravelSeconds(speed) -
           game::NoteGeometry::AudioDelay(noteDelay, speed) + startTime;
}

} // namespace songgen
