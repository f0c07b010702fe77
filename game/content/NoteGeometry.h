#pragma once

namespace game {

/// Where notes travel, in world units, and how fast. The content generator times every note
/// with these same numbers, so a note reaches the target line on its beat.
namespace NoteGeometry {

/// Lane centres, left to right.
inline constexpr float LaneX[4] = {-1.125f, -0.375f, 0.375f, 1.125f};
/// Notes are released at this height...
inline constexpr float ReleaseY = 4.5f;
/// ...and are caught on this line.
inline constexpr float TargetY = -3.0f;
/// Distance from release to the target line.
inline constexpr float TravelDistance = ReleaseY - TargetY;
/// The note template's base fall speed in world units per second; a chart's `speed` multiplies it.
inline constexpr float SpeedMoveDefault = 5.0f;
/// Added to a chart's speed in the audio delay: delay = noteDelay + 2 / (speed + Delay).
inline constexpr float Delay = 0.15f;

/// Seconds from release to the target line for a chart speed.
constexpr double TravelSeconds(double chartSpeed) { return TravelDistance / (SpeedMoveDefault * chartSpeed); }
/// Seconds from GO to the start of the song's audio.
constexpr double AudioDelay(double noteDelay, double chartSpeed) { return noteDelay + 2.0 / (chartSpeed + Delay); }

} // namespace NoteGeometry
} // namespace game
