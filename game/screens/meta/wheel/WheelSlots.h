#pragma once

#include <array>
#include <random>

namespace game {

/// The six slots of the lucky wheel: what each pays, how likely it is, and where it sits. Slot r
/// sits 60·r degrees counter-clockwise from the pointer while the wheel is at rotation 0.
struct WheelSlots {
    static constexpr int Count = 6;
    /// Slot 0 pays one life; the others pay this much gold.
    static constexpr std::array<int, Count> Reward = {1, 5000, 2000, 1000, 500, 200};
    /// Chance of each slot in percent (they sum to 100).
    static constexpr std::array<int, Count> ChancePercent = {1, 9, 15, 20, 25, 30};
    /// Angle between neighbouring slots, degrees.
    static constexpr float SlotDegrees = 60;
    /// Full turns of a spin: uniform from MinTurns to MaxTurns inclusive.
    static constexpr int MinTurns = 3;
    static constexpr int MaxTurns = 5;

    /// The slot a draw `a` from 0 to 99 selects: 0 → 0, 1–9 → 1, 10–24 → 2, 25–44 → 3, 45–69 → 4,
    /// 70–99 → 5 (out-of-range draws are clamped).
    static int SlotOfDraw(int a);
    /// The absolute z-rotation a spin ends at: 360·turns − 60·slot degrees.
    static float EndAngle(int slot, int turns);
    /// True for the slot that pays a life instead of gold.
    static constexpr bool PaysLife(int slot) { return slot == 0; }
};

/// The wheel's random source: its stream of GameRandom (entropy in a normal run, repeatable headless).
std::mt19937& WheelRandom();
/// A whole number from `lo` to `hi` inclusive drawn from WheelRandom(); `lo` when hi <= lo.
int WheelRandomRange(int lo, int hi);

} // namespace game
