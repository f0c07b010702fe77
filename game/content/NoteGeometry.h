#pragma once

#include <array>
#include <cstddef>
#include <span>

namespace game {

/// The lanes notes fall in: how many there are and where their centres stand, left to right, in
/// world units. Everything that places, counts or judges lanes reads one of these; the shipped
/// layout is NoteGeometry::Lanes.
struct LaneTable {
    /// The most lanes a table can hold; arrays kept per lane are this long.
    static constexpr std::size_t Capacity = 8;
    /// Lanes in use, 1..Capacity.
    std::size_t count = 0;
    /// Centre of each lane in use (world x), left to right; evenly spaced.
    std::array<float, Capacity> x{};

    /// The centres in use.
    constexpr std::span<const float> Centres() const { return {x.data(), count}; }
    /// Distance between neighbouring lane centres (1 with a single lane).
    constexpr float Spacing() const { return count > 1 ? x[1] - x[0] : 1.0f; }
    /// Left edge of the leftmost lane: half a spacing left of its centre.
    constexpr float LeftEdge() const { return x[0] - Spacing() / 2; }
    /// Width the lanes cover, edge to edge.
    constexpr float Width() const { return Spacing() * static_cast<float>(count); }
    /// Lane codes run from -LastCode to LastCode: a chart names each lane once per owner.
    constexpr int LastCode() const { return 2 * static_cast<int>(count) - 1; }
};

/// The slot of a signed lane value (negative values move the player's character) in a per-lane
/// array of LaneTable::Capacity entries.
constexpr std::size_t LaneSlot(int laneValue) {
    return static_cast<std::size_t>(laneValue < 0 ? -laneValue : laneValue) % LaneTable::Capacity;
}

/// Where notes travel, in world units, and how fast. The content generator times every note
/// with these same numbers, so a note reaches the target line on its beat.
namespace NoteGeometry {

/// The lanes as the game ships them. A layout with another number of lanes is this one edit (the
/// stage prefab's lanes are checked against it by a test).
inline constexpr LaneTable Lanes{4, {-1.125f, -0.375f, 0.375f, 1.125f}};
/// Number of lanes of the shipped layout.
inline constexpr std::size_t LaneCount = Lanes.count;
static_assert(LaneCount >= 1 && LaneCount <= LaneTable::Capacity, "a lane table holds 1..Capacity lanes");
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
constexpr double TravelSeconds(double chartSpeed) {
    return TravelDistance / (SpeedMoveDefault * chartSpeed);
}
/// Seconds from GO to the start of the song's audio.
constexpr double AudioDelay(double noteDelay, double chartSpeed) {
    return noteDelay + 2.0 / (chartSpeed + Delay);
}

} // namespace NoteGeometry
} // namespace game
