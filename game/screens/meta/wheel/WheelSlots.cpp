/*
 * Turns a draw into a slot and a slot into a resting angle, and supplies random numbers from the
 * wheel's stream.
 */
#include "game/screens/meta/wheel/WheelSlots.h"

#include "game/core/GameRandom.h"

#include <algorithm>

namespace game {

int WheelSlots::SlotOfDraw(int a) {
    a = std::clamp(a, 0, 99);
    // Walk the cumulative chances: the first slot whose running total exceeds the draw.
    int total = 0;
    for (int slot = 0; slot < Count; ++slot) {
        total += ChancePercent[static_cast<std::size_t>(slot)];
        // The totals run 1, 10, 25, 45, 70, 100, so a draw of 24 passes 1 and 10 and stops at 25,
        // slot 2.
        if (a < total) {
            return slot;
        }
    }
    return Count - 1;
}

float WheelSlots::EndAngle(int slot, int turns) {
    return 360.0f * static_cast<float>(turns) - SlotDegrees * static_cast<float>(slot);
}

std::mt19937& WheelRandom() {
    return GameRandom::Engine(GameRandom::Stream::Wheel);
}

int WheelRandomRange(int lo, int hi) {
    if (hi <= lo) {
        // The standard distribution requires lo <= hi, so an empty or reversed range never reaches
        // it.
        return lo;
    }
    return std::uniform_int_distribution<int>(lo, hi)(WheelRandom());
}

} // namespace game
